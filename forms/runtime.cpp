#include "forms/runtime.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <cmath>
#include <cstdio>

namespace forms {
namespace {

const QDate kEpoch(1899, 12, 30);

// Windows-1251, codes 0x80 to 0xFF; 0 marks the one unassigned code, 0x98.
constexpr std::array<char16_t, 128> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0000, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, 0x0410,
    0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D,
    0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444,
    0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

}  // namespace

double DateTimeFromParts(int year, int month, int day, int hour, int minute, int second) {
    const double days = static_cast<double>(kEpoch.daysTo(QDate(year, month, day)));
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

std::string FormatLongTime(double dateTime) {
    if (!std::isfinite(dateTime)) dateTime = 0;
    // Whole days drop out; a negative value keeps the size of its fraction.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    auto ms = static_cast<long long>(std::llround(fraction * 86400000.0)) % 86400000LL;
    const long long seconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string FormatShortDate(double dateTime) {
    if (!std::isfinite(dateTime)) dateTime = 0;
    const QDate date = kEpoch.addDays(static_cast<qint64>(std::floor(dateTime)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day(), date.month(), date.year());
    return text;
}

std::string ExecutableDirectory() {
    QString dir = QCoreApplication::instance() != nullptr
                      ? QCoreApplication::applicationDirPath()
                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (QCoreApplication::instance() == nullptr) dir = QFileInfo(dir).absolutePath();
    if (!dir.endsWith(QDir::separator())) dir += QDir::separator();
    return dir.toStdString();
}

std::optional<std::string> ToCp1251(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        bool found = false;
        for (std::size_t i = 0; i < kHigh.size(); ++i) {
            if (kHigh[i] != 0 && kHigh[i] == u) {
                out.push_back(static_cast<char>(0x80 + i));
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
    }
    return out;
}

std::string FromCp1251(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (unsigned char b : bytes) {
        if (b < 0x80)
            text.append(QChar(b));
        else if (kHigh[b - 0x80] != 0)
            text.append(QChar(kHigh[b - 0x80]));
        else
            text.append(QChar(0xFFFD));
    }
    return text.toStdString();
}

}  // namespace forms
