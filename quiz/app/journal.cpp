#include "quiz/app/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "forms/runtime.h"
#include "records/save.h"

namespace quiz {
namespace {

// Days since 30 December 1899 to a civil date (the proleptic Gregorian calendar).
void CivilFromDays(long days, int& year, int& month, int& day) {
    const long z = days - 25569 + 719468;  // 1970-01-01 is day 25569; the algorithm counts from 0000-03-01
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::string Field(const std::string& text) {
    std::string value = text;
    if (!value.empty() && std::strchr("=+-@'", value.front()) != nullptr) value.insert(0, "'");
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Reason(int error) {
    // What lies where the journal should be is worth naming; the rest is any failed write.
    switch (error) {
        case ELOOP:
            return "на месте журнала лежит ссылка";
        case EISDIR:
            return "на месте журнала лежит папка";
        case ENXIO:
            return "на месте журнала лежит не обычный файл";
        default:
            return forms::WriteFailureReason(error);
    }
}

std::string Failure(const std::string& path, int error) {
    return "Оценка не записана в журнал «" + path + "»: " + Reason(error) +
           ".\nОценка на экране верна: покажите её преподавателю.";
}

// Writes all of `text` or reports the error; a short write on a full disk is no success.
bool WriteAll(int fd, const std::string& text) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n == static_cast<ssize_t>(text.size())) return true;
    if (n >= 0) errno = ENOSPC;
    return false;
}

}  // namespace

std::string JournalLine(const JournalEntry& entry) {
    const double whole = std::floor(entry.when);
    // Rounded to the second, carried into the next day when it comes to 24:00:00.
    long seconds = std::lround((entry.when - whole) * 86400.0);
    long days = static_cast<long>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    int year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d,%02ld:%02ld:%02ld", year, month, day, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
    return std::string(date) + "," + Field(entry.surname) + "," + Field(entry.group) + "," +
           std::to_string(entry.correct) + "," + Field(entry.grade) + "\r\n";
}

void AppendToJournal(const std::string& folder, const JournalEntry& entry) {
    const std::string path = folder + "/" + kJournalName;
    // Group-writable, so that in a setgid class folder every classmate's quiz may append.
    // Non-blocking only so that a named pipe planted in its place cannot hang the quiz.
    const int fd =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0664);
    if (fd < 0) throw forms::InOutError(Failure(path, errno));
    int error = 0;
    struct stat st {};
    if (fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = ENXIO;
    // An advisory lock, which every quiz takes: O_APPEND alone is not atomic on network folders.
    if (error == 0 && flock(fd, LOCK_EX) != 0) error = errno;
    // The size as it stands under the lock.
    if (error == 0 && fstat(fd, &st) != 0) error = errno;
    if (error == 0) {
        std::string text = JournalLine(entry);
        if (st.st_size == 0) {
            text.insert(0, kJournalHeader);
            // The first quiz makes the file; the class group must be able to append to it.
            // Not fatal when refused: the administrator can still set the mode by hand.
            if (st.st_uid == geteuid()) fchmod(fd, 0664);
        }
        if (!WriteAll(fd, text)) {
            error = errno;
            // Take a partial line back, under the lock, so that no half line stays.
            if (ftruncate(fd, st.st_size) != 0) {
                // The write's error is still the one to report.
            }
        } else if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
            error = errno;
        }
    }
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) throw forms::InOutError(Failure(path, error));
}

}  // namespace quiz
