// The results file must read back the same wherever the course runs: its times and date
// are Russian whatever the regional settings, since the reader accepts only "H:mm:ss" and
// "dd.MM.yyyy" (a region's own forms look like "00:07:35," in be_BY, "0:07:35 ч." in bg_BG,
// "2026. 12. 21." in hu_HU).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "course/results/results_file.h"
#include "forms/runtime.h"
#include "forms/testing/testing.h"
#include "records/codec.h"

namespace course {
namespace {

CourseState Taken() {
    CourseState state;
    state.Surname = "Иванов";
    state.Group = "ИКТ-21";
    const double seconds[] = {455, 36001, 59, 3599, 3723};  // 0:07:35 10:00:01 0:00:59 0:59:59 1:02:03
    for (int i = 0; i < 4; ++i) {
        state.Sections[i].Score = 3 + i % 3;
        state.Sections[i].Elapsed = seconds[i] / 86400.0;
    }
    state.FinalTest.Score = 15;
    state.FinalTest.Elapsed = seconds[4] / 86400.0;
    state.SaveTime = forms::DateTimeFromParts(2026, 12, 21, 10, 30, 0);
    return state;
}

// The file as the course writes it, read back as the teacher's reader reads it.
void ExpectReadsBack(const std::string& where) {
    SCOPED_TRACE(where);
    std::string file;
    for (const std::string& line : records::EncodeRecord(RecordOf(Taken()))) file += line + "\r\n";
    for (int i = records::kScrambledLines; i < records::kRecordLines; ++i)
        file += std::string(records::kBlankLine) + (i + 1 < records::kRecordLines ? "\r\n" : "");
    std::string why;
    const auto back = records::DecodeRecord(file, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->times,
              (std::array<std::string, 5>{"0:07:35", "10:00:01", "0:00:59", "0:59:59", "1:02:03"}));
    EXPECT_EQ(back->date, "21.12.2026");
    EXPECT_EQ(back->scores, (std::array<int, 5>{3, 4, 5, 3, 15}));
}

TEST(ResultsLocale, EveryLocaleQtKnowsGivesAFileTheReaderReadsBack) {
    EXPECT_GT(forms::testing::ForEveryLocale(ExpectReadsBack), 100);
}

// The system locale is fixed when a process starts, so the regions that broke the file
// are tried in child processes started under them.
TEST(ResultsLocale, ProcessesStartedUnderHostileRegionsReadBack) {
    if (const char* child = std::getenv("KVELT_LOCALE_CHILD")) {
        ExpectReadsBack(child);
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    for (const char* name :
         {"be_BY", "bg_BG", "hu_HU", "ja_JP", "ko_KR", "ar_EG", "fr_CA", "fr_BE", "fa_IR"}) {
        SCOPED_TRACE(name);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string locale = std::string(name) + ".UTF-8";
            ::setenv("LC_ALL", locale.c_str(), 1);
            ::setenv("LANG", locale.c_str(), 1);
            ::setenv("KVELT_LOCALE_CHILD", name, 1);
            ::execl("/proc/self/exe", "course_test",
                    "--gtest_filter=ResultsLocale.ProcessesStartedUnderHostileRegionsReadBack",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

}  // namespace
}  // namespace course
