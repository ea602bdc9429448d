/*
 * Drives the registration window through its own controls and checks what it accepts, what it
 * refuses and what an accepted registration changes elsewhere. The fixture's helpers look controls
 * up by name; the tests type, click and then read the dialogs shown, the visible question page,
 * the result window's labels and the main window's state. The question to be drawn is set
 * beforehand in services.random->values, so a test knows which page has to appear.
 */
#include <gtest/gtest.h>

#include <string>

#include "quiz/app/registration_window.h"
#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace ft = forms::testing;

class RegistrationTest : public ::testing::Test, protected quiz::testing::QuizFixture {
protected:
    // The control names here have to match those given in TForm98::FormCreate: Edit1 holds the
    // group, Edit2 the surname.
    forms::Edit& Group() { return ft::Get<forms::Edit>(Registration(), "Edit1"); }
    forms::Edit& Surname() { return ft::Get<forms::Edit>(Registration(), "Edit2"); }
    // Both windows have a Button1: the main window's opens the registration, the registration's
    // own accepts it.
    void Open() { ft::Click(ft::Get<forms::Button>(*main, "Button1")); }
    void Accept() { ft::Click(ft::Get<forms::Button>(Registration(), "Button1")); }
};

TEST_F(RegistrationTest, WindowAsDrawn) {
    TForm98& window = Registration();
    EXPECT_EQ(window.Caption(), "Регистрация");
    EXPECT_FALSE(window.SystemMenu());
    EXPECT_EQ(window.ClientWidth(), 534);
    EXPECT_EQ(ft::Get<forms::Label>(window, "Label1").Caption(), "Группа:");
    EXPECT_EQ(ft::Get<forms::Label>(window, "Label2").Caption(), "Фамилия:");
    EXPECT_EQ(ft::Get<forms::Button>(window, "Button1").Caption(), "Тест");
    // FormCreate sets no accessible name on the boxes; the label tied to each with SetBuddy
    // supplies it.
    EXPECT_EQ(Group().AccessibleName(), "Группа:");
    EXPECT_EQ(Surname().AccessibleName(), "Фамилия:");
}

TEST_F(RegistrationTest, BlankGroupOrSurnameIsRefusedAndTheTextsStay) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"", "Петров"},
        {"ТС-41", ""},
        {"   ", "Петров"},
        {"ТС-41", " "},
        // Cut first, then tested: a letter past the 255th character does not count.
        {std::string(255, ' ') + "x", "Петров"},
    };
    for (const auto& [group, surname] : cases) {
        SCOPED_TRACE("[" + group + "] [" + surname + "]");
        // Emptied for each case, so that the size check below counts this refusal's box alone.
        services.dialogs->shown.clear();
        // A refusal leaves the window open, so a later case types into the same one.
        if (!Registration().Visible()) Open();
        main->State().CorrectCount = 4;  // nothing may change on a refusal
        ft::Type(Group(), group);
        ft::Type(Surname(), surname);
        Accept();

        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Plain);
        EXPECT_EQ(services.dialogs->shown[0].text, "Введите фамилию и группу.");
        EXPECT_TRUE(Registration().Visible());
        EXPECT_EQ(ShownPage(), nullptr);
        // The box keeps the uncut text: in the last case all 256 characters, although only the
        // first 255 were tested.
        EXPECT_EQ(Group().Text(), group);
        EXPECT_EQ(Surname().Text(), surname);
        EXPECT_EQ(main->State().CorrectCount, 4);
        // Button1Click returns before the draw, so the random source is not reseeded either.
        EXPECT_EQ(services.random->reseeds, 0);
        EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label8").Caption(), "Не зарегистрирована");
    }
}

class ContentTest : public RegistrationTest,
                    public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

// IsBlank looks for spaces alone, so one tab or one non-breaking space is enough to be accepted.
TEST_P(ContentTest, AnyCharacterButASpaceIsContent) {
    const auto& [group, surname] = GetParam();
    services.random->values = {17};
    Register(group, surname);
    EXPECT_TRUE(services.dialogs->shown.empty());
    EXPECT_TRUE(Page(17).Visible());
    EXPECT_FALSE(Registration().Visible());
    // Texts are not trimmed: "  x  " arrives with its four spaces.
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label8").Caption(), group);
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label9").Caption(), surname);
}

using Texts = std::pair<std::string, std::string>;
// Test names may hold only ASCII letters, digits and underscores, so they cannot be built from the
// texts themselves. A new value needs a name at the same position, because info.index subscripts
// the array unchecked.
std::string ContentName(const ::testing::TestParamInfo<Texts>& info) {
    static const char* const names[] = {"TabGroup", "NonBreakingSpaceSurname", "LetterAmongBlanks"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Texts, ContentTest,
                         ::testing::Values(Texts{"\t", "Петров"}, Texts{"ТС-41", "\u00a0"},
                                           Texts{"  x  ", " y"}),
                         ContentName);

TEST_F(RegistrationTest, AcceptingStartsTheTestAtTheRegistrationsPlace) {
    Open();
    // Moves the window to a recognizable place, which the first question page has to take over.
    ft::Drag(Registration(), 222, 111);
    // Both counters start off zero, so the zeros expected below prove that accepting resets them.
    main->State().CorrectCount = 3;
    main->State().AskedCount = 8;
    services.random->values = {93};
    ft::Type(Group(), "ТС-41");
    ft::Type(Surname(), "Иванова");
    Accept();

    // Pool index 93 is shown by TForm95 (93 + 2). The registration has gone and the main window
    // stays.
    EXPECT_EQ(app->VisibleForms(), (std::vector<std::string>{"TForm1", "TForm95"}));
    EXPECT_EQ(Page(93).Left(), 222);
    EXPECT_EQ(Page(93).Top(), 111);
    EXPECT_EQ(main->State().CorrectCount, 0);
    EXPECT_EQ(main->State().AskedCount, 0);
    EXPECT_EQ(main->State().AskedList[0], 93);
    // Unused slots hold 99 rather than 0, because 0 is a valid pool index and would count as
    // already asked.
    EXPECT_EQ(main->State().AskedList[1], kFreeSlot);
    EXPECT_EQ(main->State().CurrentPick, 0);  // the first pick is not stored there
    EXPECT_EQ(services.random->reseeds, 1);
    EXPECT_FALSE(ft::Get<forms::Button>(*main, "Button1").Enabled());
}

TEST_F(RegistrationTest, LongTextsAreCutTo255Characters) {
    std::string group;
    for (int i = 0; i < 300; ++i) group += "Ж";
    services.random->values = {1};
    Register(group, "Петров");
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label8").Caption(), FirstCharacters(group, 255));
    // Each "Ж" takes two bytes in UTF-8, so 255 characters are 510 bytes; a cut at 255 bytes would
    // split one.
    EXPECT_EQ(FirstCharacters(group, 255).size(), 255u * 2);
    EXPECT_EQ(FirstCharacters("ab", 255), "ab");
}

TEST_F(RegistrationTest, ComingBackFromTheMainWindowEmptiesBothBoxes) {
    Open();
    ft::Type(Group(), "ТС-41");
    ft::Type(Surname(), "");
    Accept();  // refused: the texts stay
    EXPECT_EQ(Group().Text(), "ТС-41");
    ft::Activate(*main);
    // Going to the main window and back runs FormActivate again, and that empties the boxes.
    ft::Activate(Registration());
    EXPECT_EQ(Group().Text(), "");
    EXPECT_EQ(Surname().Text(), "");
}

TEST_F(RegistrationTest, AskingToCloseGivesTheRegistrationUp) {
    Open();
    // The window has no system menu, yet a close request still reaches FormClose, which enables
    // the main window's button again.
    ft::CloseByTitleBar(Registration());
    EXPECT_FALSE(Registration().Visible());
    EXPECT_TRUE(ft::Get<forms::Button>(*main, "Button1").Enabled());
    EXPECT_EQ(ShownPage(), nullptr);
    EXPECT_TRUE(services.dialogs->shown.empty());
}

}  // namespace
}  // namespace quiz
