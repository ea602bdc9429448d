/*
 * Tests the start window through the shared course fixture, from typed names to the visible
 * window, the message box and the record sheet. One parameterised table covers the rule on empty
 * and blank names, a second the names that cannot become a results file name. The remaining tests
 * cover the character filter of the boxes, the longest accepted name, the filled sheet, the
 * preparing of question pages and the Enter key.
 */
#include "course/course_fixture.h"
#include "forms/runtime.h"

namespace course::testing {
namespace {

// One pair of typed names and whether the window should let the student through.
struct Entry {
    const char* surname;
    const char* group;
    bool accepted;
};

class RegistrationTable : public CourseFixture, public ::testing::WithParamInterface<Entry> {};

TEST_P(RegistrationTable, RefusesEmptyOrSingleBlankAndStoresTheRestAsTyped) {
    const Entry e = GetParam();
    Register(e.surname, e.group);
    // Checked ahead of the branch because Button1Click stores the names before it judges them, so
    // refused entries must show up here too.
    EXPECT_EQ(course->state.Surname, e.surname);
    EXPECT_EQ(course->state.Group, e.group);
    if (e.accepted) {
        EXPECT_TRUE(services.dialogs->shown.empty());
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    } else {
        // ASSERT stops the test here on a wrong count, as the next lines index shown[0].
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Information);
        EXPECT_EQ(services.dialogs->shown[0].text, "Введите фамилию и группу!");
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo0"});
        // One line is what an unfilled sheet holds, so this shows that the refusal came before the
        // blank lines were added.
        EXPECT_EQ(course->sheet->Sheet().Count(), 1);
    }
}

// One blank is refused but two are accepted, and blanks around a name are kept, so \" Иванов \"
// must reach the state untrimmed.
INSTANTIATE_TEST_SUITE_P(Entries, RegistrationTable,
                         ::testing::Values(Entry{"", "ИКТ-21", false}, Entry{"Иванов", "", false},
                                           Entry{" ", "ИКТ-21", false}, Entry{"Иванов", " ", false},
                                           Entry{"", "", false}, Entry{"  ", "ИКТ-21", true},
                                           Entry{"Иванов", "  ", true}, Entry{" Иванов ", "ИКТ-21", true},
                                           Entry{"Иванов", " ИКТ-21 ", true}, Entry{"И", "1", true}));

// The field what becomes the suffix of the test's name, so GoogleTest needs it unique within the
// table and made of letters and digits.
struct Unsaveable {
    const char* what;
    std::string surname, group;
    const char* refusal;  // the start of the box's text
};

// Both constants are matched with starts_with, so the real message may continue after them.
constexpr char kCharacters[] = "Фамилия и группа не могут содержать символы / \\ : * ? \" < > |";
constexpr char kLength[] = "Фамилия и группа вместе слишком длинные";

// Repeats a whole string because a Cyrillic letter takes two bytes in UTF-8 and std::string(n, c)
// repeats one. In CyrillicTooLong the name is 60 + 1 + 200 + 4 = 265 bytes, over 255, although it
// has just 165 characters.
std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

class UnsaveableName : public CourseFixture, public ::testing::WithParamInterface<Unsaveable> {};

// A name the results file cannot take is refused before any test, the input kept for correcting.
TEST_P(UnsaveableName, IsRefusedAtStartWithTheReasonAndTheInputKept) {
    const Unsaveable& e = GetParam();
    Register(e.surname, e.group);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Information);
    EXPECT_TRUE(services.dialogs->shown[0].text.starts_with(e.refusal)) << services.dialogs->shown[0].text;
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo0"});
    EXPECT_EQ(course->registration->Edit1->Text(), e.surname);
    EXPECT_EQ(course->registration->Edit2->Text(), e.group);
    EXPECT_EQ(course->sheet->Sheet().Count(), 1);

    // Corrected, the same window accepts it.
    services.dialogs->shown.clear();
    // The second press must raise no box, which is why the list of shown boxes is cleared first.
    Register("Иванов", "ИВТ-21-1");
    EXPECT_TRUE(services.dialogs->shown.empty());
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

// "-ИКТ-21.txt" takes 14 bytes: a surname of 241 ASCII letters makes the longest name, 255.
INSTANTIATE_TEST_SUITE_P(
    Names, UnsaveableName,
    ::testing::Values(Unsaveable{"Slash", "Иванов", "ИВТ-21/1", kCharacters},
                      Unsaveable{"Backslash", "Иванов", "ИВТ\\21", kCharacters},
                      Unsaveable{"Colon", "Ива:нов", "ИКТ-21", kCharacters},
                      Unsaveable{"Star", "Иванов*", "ИКТ-21", kCharacters},
                      Unsaveable{"Question", "Иванов?", "ИКТ-21", kCharacters},
                      Unsaveable{"Quotes", "\"Иванов\"", "ИКТ-21", kCharacters},
                      Unsaveable{"Angles", "<Иванов>", "ИКТ-21", kCharacters},
                      Unsaveable{"Bar", "Иванов", "ИКТ|21", kCharacters},
                      Unsaveable{"Tab", "Иванов\t", "ИКТ-21", kCharacters},
                      Unsaveable{"OneByteTooLong", std::string(242, 'a'), "ИКТ-21", kLength},
                      Unsaveable{"CyrillicTooLong", std::string(60, 'a'), Repeated("Я", 100), kLength}),
    [](const auto& info) { return std::string(info.param.what); });

using Registration = CourseFixture;

// The results file holds Windows-1251: a character outside it would be written as '?'.
TEST_F(Registration, TheNameBoxesTakeOnlyCharactersTheResultsFileCanHold) {
    struct Case {
        const char* typed;
        const char* kept;
    };
    // Input with one unsuitable character is dropped whole, not filtered: \"a\\tb\" leaves the box
    // empty rather than holding \"ab\". The sign № passes because Windows-1251 has it.
    const Case cases[] = {
        {"Ёлкина", "Ёлкина"}, {"O'Brien №2", "O'Brien №2"},
        {"Ωмега", ""},        {"日本", ""},
        {"Zoë", ""},          {"Łukasz", ""},
        {"a\tb", ""},
    };
    for (forms::Edit* edit : {course->registration->Edit1, course->registration->Edit2}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            // The boxes are reused from case to case, so text kept by the previous case has to go
            // first.
            edit->SetText("");
            ft::TypeByInputMethod(*edit, c.typed);
            EXPECT_EQ(edit->Text(), c.kept);
        }
    }
}

TEST_F(Registration, TheLongestNameTheResultsFileCanTakeIsAccepted) {
    // The accepting side of the limit that OneByteTooLong tests with 242 letters.
    Register(std::string(241, 'a'), "ИКТ-21");
    EXPECT_TRUE(services.dialogs->shown.empty());
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

TEST_F(Registration, FillsTheRecordSheetWithNameGroupAndBlankLines) {
    Register("Петров", "ТС-11");
    const forms::Memo& sheet = course->sheet->Sheet();
    // The sheet's first line plus the 50 added by Button1Click make 51. ASSERT protects the line
    // indexes used below.
    ASSERT_EQ(sheet.Count(), 51);
    EXPECT_EQ(sheet.Line(0), *forms::ToCp1251("Петров"));
    EXPECT_EQ(sheet.Line(1), *forms::ToCp1251("ТС-11"));
    for (int i = 2; i < 51; ++i) EXPECT_EQ(sheet.Line(i), "     ") << i;
}

TEST_F(Registration, PreparesEveryQuestionPageOnEveryPressRefusedOrNot) {
    // Shows that the pages do not start at 14 points, so the later checks prove that the press set
    // the size.
    for (QuestionPage* p : course->pages) EXPECT_NE(p->FontPoints(), 14) << p->Name();
    Register("", "");
    for (QuestionPage* p : course->pages) {
        SCOPED_TRACE(p->Name());
        EXPECT_EQ(p->FontPoints(), 14);
        EXPECT_EQ(p->Button1->Width(), 100);
        EXPECT_EQ(p->Button1->Height(), 40);
    }
    // Fixing the number of pages keeps the loops from passing on an empty list.
    EXPECT_EQ(course->pages.size(), 55u);
    // An accepted press prepares the pages a second time, and the size must stay at 14.
    Register();
    for (QuestionPage* p : course->pages) EXPECT_EQ(p->FontPoints(), 14) << p->Name();
}

TEST_F(Registration, EnterInTheGroupBoxPressesStart) {
    ft::Type(*course->registration->Edit1, "Иванов");
    ft::Type(*course->registration->Edit2, "ИКТ-21");
    // The focus is in the second box, not on the button, so this relies on the button being the
    // window's default.
    ft::PressEnter(*course->registration, course->registration->Edit2);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

}  // namespace
}  // namespace course::testing
