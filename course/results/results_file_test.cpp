/*
 * Tests the save from the button in the menu down to the bytes on disk. Each test works in its own
 * current directory, because the results file goes wherever the process stands. Passed prepares a
 * student with known scores, times and clock, a click on Button7 starts the save, and the tests
 * then look at the dialogs shown, the visible form and the files in the folder. The failing saves
 * follow one pattern: an error box, the menu still open, earlier data untouched, and mostly a
 * second press that succeeds once the obstacle is gone.
 */
#include "course/results/results_file.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "course/course_fixture.h"
#include "forms/runtime.h"

namespace course::testing {
namespace {

namespace fs = std::filesystem;

// Binary, so that line breaks are compared as they are. A file that cannot be opened reads as an
// empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Runs each test in a fresh current directory, where the results file goes.
class ResultsFile : public CourseFixture {
protected:
    // The process id and a counter keep the folders of parallel processes and of successive tests
    // apart. The old directory is remembered before the change, since TearDown has to go back
    // there.
    void SetUp() override {
        CourseFixture::SetUp();
        static int n = 0;
        dir_ = fs::temp_directory_path() /
               ("course_results_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir_);
        cwd_ = fs::current_path();
        fs::current_path(dir_);
    }
    // The process leaves the folder before it is deleted. The owner's rights are put back first
    // because one test takes the write permission away, and without it the files inside could not
    // be removed.
    void TearDown() override {
        fs::current_path(cwd_);
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
        CourseFixture::TearDown();
    }

    // A registered student with the given scores and known times.
    void Passed(std::array<int, 4> sections, int final, const std::string& surname = "Иванов",
                const std::string& group = "ИКТ-21") {
        Register(surname, group);
        for (std::size_t i = 0; i < 4; ++i) {
            course->state.Sections[i].Score = sections[i];
            // Elapsed is a fraction of a day, so seconds are divided by 86400. Each section takes
            // a minute longer than the one before, which would expose times written in the wrong
            // order.
            course->state.Sections[i].Elapsed =
                (static_cast<double>(i) * 60 + 455) / 86400.0;  // 0:07:35, 0:08:35...
        }
        course->state.FinalTest.Score = final;
        course->state.FinalTest.Elapsed = (3600 + 2 * 60 + 3) / 86400.0;  // 1:02:03
        services.clock->now = forms::DateTimeFromParts(2026, 12, 21, 10, 30, 0);
    }

    // Lists folders as well as files, so leftovers of either kind show up. The order of a
    // directory listing is not fixed; the tests expect one name at most.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path dir_, cwd_;
};

// The first two cases stand on either side of the final test's limit. The others show that no
// score makes up for another: one section at 2 refuses the save even with 15 in the final test,
// whether it is the first section or the last.
TEST_F(ResultsFile, GateNeedsThreeInEverySectionAndNineInTheFinal) {
    struct Case {
        std::array<int, 4> sections;
        int final;
        bool writes;
    };
    const Case cases[] = {
        {{3, 3, 3, 3}, 9, true},   {{3, 3, 3, 3}, 8, false},  {{5, 5, 5, 5}, 8, false},
        {{2, 5, 5, 5}, 15, false}, {{5, 5, 5, 2}, 15, false}, {{5, 5, 5, 5}, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        CourseState state;
        for (std::size_t i = 0; i < 4; ++i) state.Sections[i].Score = c.sections[i];
        state.FinalTest.Score = c.final;
        EXPECT_EQ(ResultsAllowed(state), c.writes);
    }

    Passed({3, 3, 3, 3}, 8);
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].text,
              "Ваш результат слишком низкий. Необходимо пройти все тесты минимум на 3 балла");
    EXPECT_TRUE(Files().empty());
    // The refusal comes before the sheet is touched: its first line is still the plain surname,
    // not an encoded one.
    EXPECT_EQ(course->sheet->Sheet().Line(0), *forms::ToCp1251("Иванов"));
}

// The whole file is compared with a stored sample, so each change of the format fails here. The
// checks after it describe the layout, which helps to find what differs.
TEST_F(ResultsFile, WritesTheKnownBytesAndShowsTheSummary) {
    Passed({5, 4, 3, 5}, 12);
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(Files(), std::vector<std::string>{"Иванов-ИКТ-21.txt"});
    const std::string bytes = ReadBytes(dir_ / "Иванов-ИКТ-21.txt");
    EXPECT_EQ(bytes, ReadBytes(fs::path(KVELT_TESTDATA) / "Иванов-ИКТ-21.txt"));

    // 51 lines, the last 38 five blanks, and no line break after the last.
    std::vector<std::string> lines;
    // Splits at CRLF only. The rest after the last break is added separately, since the file does
    // not end with one and that line would be lost.
    std::size_t start = 0, end;
    while ((end = bytes.find("\r\n", start)) != std::string::npos) {
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(bytes.substr(start));
    ASSERT_EQ(lines.size(), 51u);
    for (std::size_t i = 13; i < 51; ++i) EXPECT_EQ(lines[i], "     ") << i;
    EXPECT_EQ(bytes.substr(bytes.size() - 7), "\r\n     ");
    for (std::size_t i = 0; i < 13; ++i)
        for (char c : lines[i]) EXPECT_TRUE(c != 0 && c != '\n' && c != '\r') << "line " << i;

    // Decoding must give back the values that Passed set, which shows that the reader's side
    // understands what the save writes. `why` holds the reason if it does not.
    std::string why;
    const auto record = records::DecodeRecord(bytes, &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(record->scores, (std::array<int, 5>{5, 4, 3, 5, 12}));
    EXPECT_EQ(record->times[0], "0:07:35");
    EXPECT_EQ(record->times[4], "1:02:03");
    EXPECT_EQ(record->date, "21.12.2026");
    EXPECT_EQ(forms::FromCp1251(record->surname), "Иванов");
    EXPECT_EQ(forms::FromCp1251(record->group), "ИКТ-21");
    EXPECT_EQ(course->state.Surname, "Иванов");  // the state keeps the name as typed

    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].text, "Результат записан");
    EXPECT_EQ(Visible(), std::vector<std::string>{"Tfinal"});
    // The second section was given 4 in Passed, so the summary was filled from this run.
    EXPECT_EQ(course->summary->Label3->Caption(), "Физический уровень  Верных ответов:  4");
}

// A time usually has seven characters, as in 0:07:35; from ten hours on it has eight. The last
// one, the 5 of 10:00:05, must come through unchanged, while the 0 before it must not.
TEST_F(ResultsFile, TenHoursOrMoreLeaveTheEighthCharacterAsItIs) {
    Passed({5, 5, 5, 5}, 15);
    course->state.Sections[0].Elapsed = (10 * 3600 + 5) / 86400.0;  // 10:00:05
    ft::Click(*course->menu->Button7);
    const std::string line5 = course->sheet->Sheet().Line(5);
    ASSERT_EQ(line5.size(), 8u);
    EXPECT_EQ(line5[7], '5');
    EXPECT_NE(line5[6], '0');
}

// Blanks at either end of a name are kept in the file name and in the record, not trimmed. The
// earlier file has the same name, so a single entry in the folder shows that it was replaced.
TEST_F(ResultsFile, NamesWithBlanksGiveFileNamesWithBlanksAndAnEarlierFileIsReplaced) {
    Passed({5, 5, 5, 5}, 15, " Петров ", "ТС 11");
    std::ofstream(dir_ / " Петров -ТС 11.txt") << "old";
    ft::Click(*course->menu->Button7);
    EXPECT_EQ(Files(), std::vector<std::string>{" Петров -ТС 11.txt"});
    std::string why;
    const auto record = records::DecodeRecord(ReadBytes(dir_ / " Петров -ТС 11.txt"), &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(forms::FromCp1251(record->surname), " Петров ");
}

// The names try path separators, a step out of the folder, characters that some file systems
// forbid, and a length beyond what a file name may have. ResultsFileName has to throw for each
// before a file is opened.
TEST_F(ResultsFile, RefusedNamesShowTheErrorBoxKeepTheMenuAndWriteNothing) {
    for (const char* surname :
         {"../Иванов", "Ива/нов", "a\\b", "c:d", "x*y", "q?", "\"q\"", "<a>", "a|b",
          "Иванов..........................................................................."
          "...................................................................................."
          "......................................................................."}) {
        SCOPED_TRACE(surname);
        EXPECT_THROW(ResultsFileName(surname, "ИКТ-21"), forms::InOutError);
    }
    // Registration refuses such a name; the save does not count on it.
    Passed({5, 5, 5, 5}, 15);
    // Put into the state directly, behind the registration's back, so that the save meets the name
    // itself.
    course->state.Surname = "Ива/нов";
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "нов-ИКТ-21.txt"));
}

TEST_F(ResultsFile, AFailedSaveLeavesTheEarlierFileAndNoPartialOne) {
    Passed({5, 5, 5, 5}, 15);
    // A folder in the file's place cannot be replaced: the save fails at its last step.
    fs::create_directory(dir_ / "Иванов-ИКТ-21.txt");
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    // The folder in the way is the only entry, so no half-written or temporary file was left
    // beside it.
    EXPECT_EQ(Files(), std::vector<std::string>{"Иванов-ИКТ-21.txt"});
    EXPECT_TRUE(fs::is_directory(dir_ / "Иванов-ИКТ-21.txt"));
    // The sheet keeps the scores and the scrambled texts put on it before the save.
    std::string sheet;
    // Joins the lines as the file has them, with CRLF between them and none after the last, so
    // that DecodeRecord can read the sheet like a file.
    for (int i = 0; i < course->sheet->Sheet().Count(); ++i)
        sheet += (i > 0 ? "\r\n" : "") + course->sheet->Sheet().Line(i);
    std::string why;
    const auto kept = records::DecodeRecord(sheet, &why);
    ASSERT_TRUE(kept) << why;
    EXPECT_EQ(kept->scores, (std::array<int, 5>{5, 5, 5, 5, 15}));
    EXPECT_EQ(kept->date, "21.12.2026");
    EXPECT_EQ(forms::FromCp1251(kept->surname), "Иванов");

    // Pressed again once the way is clear, the sheet is rebuilt, not scrambled twice.
    fs::remove(dir_ / "Иванов-ИКТ-21.txt");
    // RecordOf starts again from the state, so the second press does not encode lines that are
    // encoded already; decoding the file proves it.
    ft::Click(*course->menu->Button7);
    EXPECT_TRUE(records::DecodeRecord(ReadBytes(dir_ / "Иванов-ИКТ-21.txt"), &why)) << why;
}

// Root writes into read-only folders: as root, the save runs as an ordinary account, which owns
// the folder, and root comes back afterwards (the saved user id keeps the way back).
class AsOrdinaryAccount {
public:
    // Does nothing when the tests do not run as root. Otherwise it first gives the folder and its
    // contents away, which needs root's rights, and then lowers the ids. The group goes before the
    // user, because an ordinary user could no longer change it.
    explicit AsOrdinaryAccount(const fs::path& folder) : root_(::geteuid() == 0) {
        if (!root_) return;
        // lchown changes a symbolic link itself and not the file it points to, which may lie
        // outside the folder.
        for (const auto& e : fs::recursive_directory_iterator(folder))
            EXPECT_EQ(::lchown(e.path().c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        // -1 leaves the real id as it is, and the saved id of 0 is what allows the destructor to
        // return to root.
        EXPECT_EQ(::setresgid(-1, kNobody, 0), 0);
        EXPECT_EQ(::setresuid(-1, kNobody, 0), 0);
    }
    ~AsOrdinaryAccount() {
        if (!root_) return;
        // The other way round from the constructor: only with the user id back at 0 may the group
        // id be set.
        EXPECT_EQ(::setresuid(-1, 0, 0), 0);
        EXPECT_EQ(::setresgid(-1, 0, 0), 0);
    }
    // A copy would restore the ids a second time, possibly while the original should still be in
    // force.
    AsOrdinaryAccount(const AsOrdinaryAccount&) = delete;
    AsOrdinaryAccount& operator=(const AsOrdinaryAccount&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    bool root_;
};

TEST_F(ResultsFile, AReadOnlyFolderIsReportedAndKeepsTheEarlierFile) {
    Passed({5, 5, 5, 5}, 15);
    std::ofstream(dir_ / "Иванов-ИКТ-21.txt") << "earlier";
    // Replacing a file by another needs write permission on its folder, so the folder is closed
    // and not the file.
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        // Lives only for the click. The ids are back at the end of the block, before the checks
        // and before TearDown removes the folder.
        const AsOrdinaryAccount ordinary(dir_);
        // Root ignores the permission bits, so the test would prove nothing if the change of
        // account had not worked.
        ASSERT_NE(::geteuid(), 0u);
        ft::Click(*course->menu->Button7);
    }
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_EQ(ReadBytes(dir_ / "Иванов-ИКТ-21.txt"), "earlier");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

// A full disk (a file-size limit makes the writes fail, as a full disk does) and a link that
// another user planted at the file's name: the student is told, the earlier file and what the
// link points to stay as they were, and the menu stays for another try.
struct Fault {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* what;
    // Puts the obstacle in the way before the click; `elsewhere` is a folder outside the test's
    // own. `clear` takes it away again.
    void (*plant)(const fs::path& target, const fs::path& elsewhere);
    void (*clear)(const fs::path& target);
};

// Changes only the soft limit, which an ordinary process may raise again up to the hard one.
// RLIM_INFINITY therefore means back to the hard limit, whatever that is.
void SetFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

const Fault kFaults[] = {
    {"FullDisk",
     [](const fs::path& target, const fs::path&) {
         std::ofstream(target) << "earlier";
         // The earlier file of seven bytes is written first, below the limit. 51 lines of five
         // bytes are already 255, so the results cannot fit into 100.
         SetFileSizeLimit(100);  // the file has 51 lines of at least five bytes
     },
     [](const fs::path&) { SetFileSizeLimit(RLIM_INFINITY); }},
    {"PlantedLink",
     [](const fs::path& target, const fs::path& elsewhere) {
         // The link stands at the very name the save will use, so writing through it would
         // overwrite the victim file.
         fs::create_symlink(elsewhere / "victim", target);
     },
     [](const fs::path& target) { fs::remove(target); }},
};

class ResultsFileFault : public ResultsFile, public ::testing::WithParamInterface<Fault> {};

TEST_P(ResultsFileFault, IsReportedAndLosesNothing) {
    // Lies beside the test folder and not in it, so that Files does not list it. TearDown does not
    // know of it, hence the removal at the end.
    const fs::path elsewhere = dir_.string() + "_elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "victim") << "victim";
    const fs::path target = dir_ / "Иванов-ИКТ-21.txt";
    Passed({5, 5, 5, 5}, 15);
    GetParam().plant(target, elsewhere);
    // Read through the link in the second case, so it holds the victim's text there.
    const std::string before = ReadBytes(target);
    ft::Click(*course->menu->Button7);
    // Comes straight after the click and before the first ASSERT, which could leave the test
    // early: the size limit applies to the whole process and would make later tests fail.
    GetParam().clear(target);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    EXPECT_EQ(ReadBytes(elsewhere / "victim"), "victim");
    // The link has been removed by `clear`, so this applies only where the earlier file is still
    // in place.
    if (fs::exists(target)) {
        EXPECT_EQ(ReadBytes(target), before);
    }
    // Once the way is clear the same press writes the file, and nothing else is left.
    fs::remove(target);
    ft::Click(*course->menu->Button7);
    std::string why;
    EXPECT_TRUE(records::DecodeRecord(ReadBytes(target), &why)) << why;
    EXPECT_EQ(Files(), std::vector<std::string>{"Иванов-ИКТ-21.txt"});
    EXPECT_EQ(Visible(), std::vector<std::string>{"Tfinal"});
    fs::remove_all(elsewhere);
}

// RunSection takes a real test, which makes the results count as unsaved. The scores are then set
// by hand to values that pass, so that the save gets beyond the first check and fails at the name.
TEST_F(ResultsFile, AFailedSaveStillAsksBeforeTheMenuClosesAWrittenFileDoesNot) {
    Register();
    RunSection(3, 0, 4);
    course->state.Group = "ИКТ/21";  // past the registration's check: the save refuses it
    course->state.Sections = {SectionTest{.Score = 5}, {.Score = 5}, {.Score = 4}, {.Score = 5}};
    course->state.FinalTest.Score = 12;
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    // The failed save must not have marked the results as written, so closing the menu has to ask,
    // and the program is still running afterwards.
    ft::CloseByTitleBar(*course->menu);
    ASSERT_EQ(services.dialogs->shown.size(), 2u);
    EXPECT_EQ(services.dialogs->shown[1].kind, ft::Box::Ask);
    EXPECT_FALSE(app->Terminated());

    course->state.Group = "ИКТ-21";
    ft::Click(*course->menu->Button7);
    EXPECT_EQ(Files(), std::vector<std::string>{"Иванов-ИКТ-21.txt"});
    EXPECT_FALSE(course->ResultsUnsaved());
    // Written, the results are no longer lost by a new run: none asks first.
    const std::size_t boxes = services.dialogs->shown.size();
    // Neither the whole course nor one section may ask now; the count of boxes taken before the
    // calls shows that none appeared.
    EXPECT_TRUE(course->MayRestart(0));
    EXPECT_TRUE(course->MayRestart(3));
    EXPECT_EQ(services.dialogs->shown.size(), boxes);
}

// Names each case after its fault, so that a failure reads FullDisk or PlantedLink instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Faults, ResultsFileFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.what); });

// The limit counts bytes and not letters: in UTF-8 each of the three Cyrillic letters of the group
// takes two, which makes 241 + 14 = 255.
TEST_F(ResultsFile, ANameOfTheLongestLengthAFolderHoldsIsWritten) {
    // 255 bytes with "-ИКТ-21.txt" (14 bytes): the longest name a file can have here.
    const std::string surname(241, 'a');
    Passed({5, 5, 5, 5}, 15, surname);
    ft::Click(*course->menu->Button7);
    const std::string name = surname + "-ИКТ-21.txt";
    ASSERT_EQ(name.size(), 255u);
    EXPECT_EQ(Files(), std::vector<std::string>{name});
    EXPECT_EQ(Visible(), std::vector<std::string>{"Tfinal"});
    // One letter more makes 256 bytes, and the name is refused before the file system is asked.
    EXPECT_THROW(ResultsFileName(surname + "a", "ИКТ-21"), forms::InOutError);
}

}  // namespace
}  // namespace course::testing
