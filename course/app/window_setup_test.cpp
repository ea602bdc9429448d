/*
 * Checks the windows as CreateWindows leaves them and as the student then meets them: creation
 * order, common bounds and colour, the place and text of controls, and what dragging or closing a
 * window does. The fixture builds a fresh course for each test and shows only the main window.
 * Tests that need the menu call Register first, then reach other windows by clicking as a student
 * would. Expected values are written out as literals rather than taken from the course's
 * constants, so changing a constant shows up here.
 */
#include "course/course_fixture.h"

namespace course::testing {
namespace {

using WindowSetup = CourseFixture;

// The list repeats the sequence of calls in CreateWindows, including section 4's pages coming
// before those of sections 2 and 3. It comes to 63 windows: 55 question pages, 4 theory windows
// and 4 others.
TEST_F(WindowSetup, WindowsAreCreatedHiddenInTheirOrder) {
    std::vector<std::string> expected = {"TNa4alo0", "TObsh"};
    // Both ends are included, as in CreatePages: pages(3, 11, 14) adds four names.
    auto pages = [&](int s, int from, int to) {
        for (int n = from; n <= to; ++n)
            expected.push_back("TVopros" + std::to_string(s) + "_" + std::to_string(n));
    };
    pages(1, 1, 10);
    expected.push_back("TFizi4");
    expected.push_back("TSetev");
    pages(4, 1, 10);
    expected.push_back("TKanal");
    pages(2, 1, 10);
    pages(3, 1, 10);
    expected.push_back("TNa4alo");
    expected.push_back("TForm49");
    pages(1, 11, 16);
    pages(2, 12, 16);
    pages(3, 11, 14);
    expected.push_back("Tfinal");

    std::vector<std::string> names;
    for (const auto& f : app->Forms()) names.push_back(f->Name());
    // Comparing whole lists catches a missing or extra window as well as two that changed places.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(app->MainForm()->Name(), "TNa4alo0");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo0"});
}

TEST_F(WindowSetup, EveryWindowTheStudentSeesStandsAtTenTenIn900By700PaleGreen) {
    for (const auto& f : app->Forms()) {
        // The record sheet is the one window left out of the common setup checked here.
        if (f->Name() == "TForm49") continue;
        SCOPED_TRACE(f->Name());
        EXPECT_EQ(f->Left(), 10);
        EXPECT_EQ(f->Top(), 10);
        EXPECT_EQ(f->Width(), 900);
        EXPECT_EQ(f->Height(), 700);
        // The colour is spelled out as red, green and blue, so a change to the named colour
        // PlaceWindow uses would fail here.
        EXPECT_EQ(f->GetColor(), (forms::Color{192, 220, 192}));
        EXPECT_EQ(f->Caption(), "KVELT");
    }
}

TEST_F(WindowSetup, OnlyTheFirstTheoryWindowCannotBeMoved) {
    Register();
    ft::Click(*course->menu->Button1);
    TheoryWindow& obsh = *course->theory.at(1);
    // Drag takes the target position, not a distance: the movable window below goes from 10 to
    // 300, not to 310. Here both coordinates must stay at 10.
    ft::Drag(obsh, 300, 200);
    EXPECT_EQ(obsh.Left(), 10);
    EXPECT_EQ(obsh.Top(), 10);

    // Button5 is the way back to the menu in this window only. In the second section's window the
    // same name belongs to a theory button, and Button6 goes back.
    ft::Click(*obsh.FindAs<forms::Button>("Button5"));
    ft::Click(*course->menu->Button2);
    TheoryWindow& fizi4 = *course->theory.at(2);
    ft::Drag(fizi4, 300, 200);
    EXPECT_EQ(fizi4.Left(), 300);
}

// Where a control stands and what it reads; -1: a size the control takes from its text.
struct Placed {
    const char* window;
    const char* control;
    int left, top, width, height;
    const char* caption;  // nullptr: not a captioned control
};

// Captions are read from the concrete control types, hence the casts. Another kind of control
// yields an empty string, so a new kind with a caption needs its own line here before the table
// can check it.
std::string CaptionOf(const forms::Control& c) {
    if (auto* b = dynamic_cast<const forms::Button*>(&c)) return b->Caption();
    if (auto* l = dynamic_cast<const forms::Label*>(&c)) return l->Caption();
    if (auto* x = dynamic_cast<const forms::CheckBox*>(&c)) return x->Caption();
    return {};
}

TEST_F(WindowSetup, ControlsStandWhereTheirWindowsPutThem) {
    // An empty caption is compared, so the menu's result labels must be blank right after
    // registration; nullptr skips the comparison, also for labels such as NumberLabel. Option
    // boxes stand 30 pixels apart from 230 down: box 4 is at 230 + 3 * 30 = 320 and box 7 at 230 +
    // 6 * 30 = 410.
    const Placed table[] = {
        {"TNa4alo0", "Label3", 8, 24, 874, 31, "KVELT"},
        {"TNa4alo0", "Label1", 272, 240, -1, -1, "ФАМИЛИЯ"},
        {"TNa4alo0", "Label2", 272, 272, -1, -1, "ГРУППА"},
        {"TNa4alo0", "Edit1", 408, 240, 177, 21, nullptr},
        {"TNa4alo0", "Edit2", 408, 272, 177, 21, nullptr},
        {"TNa4alo0", "Button1", 304, 352, 249, 49, "НАЧАТЬ"},
        {"TNa4alo", "Label1", 8, 24, 874, 31, "KVELT"},
        {"TNa4alo", "Image1", 536, 136, 200, 120, nullptr},
        {"TNa4alo", "Button1", 32, 128, 209, 49, "Общая информация"},
        {"TNa4alo", "Button2", 32, 192, 209, 49, "Физический уровень"},
        {"TNa4alo", "Button3", 32, 256, 209, 49, "Канальный уровень"},
        {"TNa4alo", "Button4", 32, 320, 209, 49, "Сетевой уровень"},
        {"TNa4alo", "Button5", 32, 424, 209, 49, "Итоговый тест"},
        {"TNa4alo", "Button7", 536, 264, 209, 49, "Записать в файл"},
        {"TNa4alo", "Label2", 280, 136, -1, -1, ""},
        {"TNa4alo", "Label4", 280, 202, -1, -1, ""},
        {"TNa4alo", "Label5", 280, 265, -1, -1, ""},
        {"TNa4alo", "Label3", 280, 330, -1, -1, ""},
        {"TNa4alo", "Label6", 280, 440, -1, -1, ""},
        {"TObsh", "WebBrowser1", 232, 8, 650, 650, nullptr},
        {"TObsh", "Button1", 16, 16, 209, 49, "Стеки протоколов"},
        {"TObsh", "Button2", 16, 80, 209, 49, "Стек протоколов OSI"},
        {"TObsh", "Button3", 16, 144, 209, 49, "Стек протоколов TCP/IP"},
        {"TObsh", "Button4", 16, 208, 209, 49, "Перейти к тесту"},
        {"TObsh", "Button5", 16, 608, 209, 49, "Назад"},
        {"TFizi4", "WebBrowser1", 232, 8, 650, 650, nullptr},
        {"TFizi4", "Button1", 16, 16, 209, 49, "Физический уровень"},
        {"TFizi4", "Button2", 16, 80, 209, 49, "TDM-технологии"},
        {"TFizi4", "Button3", 16, 144, 209, 49, "Технология ATM"},  // Latin ATM
        {"TFizi4", "Button5", 16, 208, 209, 49, "Технологии xWDM"},
        {"TFizi4", "Button4", 16, 272, 209, 49, "Перейти к тесту"},
        {"TFizi4", "Button6", 16, 608, 209, 49, "Назад"},
        {"TKanal", "Button1", 16, 16, 209, 49, "Канальный уровень"},
        {"TKanal", "Button2", 16, 80, 209, 49, "Технология \u0410\u0422\u041c"},  // Cyrillic АТМ
        {"TKanal", "Button3", 16, 144, 209, 49, "Технология Ethernet"},
        {"TKanal", "Button5", 16, 208, 209, 49, "Технология MPLS"},
        {"TKanal", "Button4", 16, 272, 209, 49, "Перейти к тесту"},
        {"TKanal", "Button6", 16, 608, 209, 49, "Назад"},
        {"TSetev", "Button1", 16, 16, 209, 49, "Сетевой уровень"},
        {"TSetev", "Button2", 16, 80, 209, 49, "IP версии 4"},
        {"TSetev", "Button3", 16, 144, 209, 49, "IP версии 6"},
        {"TSetev", "Button4", 16, 208, 209, 49, "Перейти к тесту"},
        {"TSetev", "Button6", 16, 608, 209, 49, "Назад"},
        {"TVopros1_6", "Button1", 750, 600, 100, 40, "Ответить"},
        {"TVopros1_6", "QuestionLabel", 10, 50, -1, -1,
         "Какие уровни модели OSI включает в себя ядро модели OSI?"},
        {"TVopros1_6", "OptionBox1", 10, 230, 880, -1, "Транспортный"},
        {"TVopros1_6", "OptionBox7", 10, 410, 880, -1, "Сетевой"},
        {"TVopros1_6", "NumberLabel", 600, 450, -1, -1, nullptr},
        {"TVopros1_6", "CorrectLabel", 600, 480, -1, -1, nullptr},
        {"TVopros1_6", "WrongLabel", 600, 510, -1, -1, nullptr},
        {"TVopros1_8", "AnswerEdit", 10, 230, 400, -1, nullptr},
        {"TVopros1_9", "ItemLabel1", 10, 180, -1, -1, "1)TCP"},
        {"TVopros1_9", "ItemLabel2", 10, 210, -1, -1, "2)IP"},
        {"TVopros1_9", "ItemLabel3", 10, 240, -1, -1, "3)FTP"},
        {"TVopros1_9", "AnswerEdit", 10, 400, 400, -1, nullptr},
        {"TVopros2_16", "Button1", 750, 600, 100, 40, "Ответить"},
        {"TVopros2_16", "OptionBox4", 10, 320, 880, -1, nullptr},
        {"Tfinal", "Label1", 112, 16, -1, -1, "РЕЗУЛЬТАТЫ ПРОХОЖДЕНИЯ ТЕСТА"},
        {"Tfinal", "Label7", 336, 72, -1, -1, nullptr},
        {"Tfinal", "Label2", 64, 192, -1, -1, nullptr},
        {"Tfinal", "Label3", 64, 232, -1, -1, nullptr},
        {"Tfinal", "Label4", 64, 272, -1, -1, nullptr},
        {"Tfinal", "Label5", 64, 312, -1, -1, nullptr},
        {"Tfinal", "Label6", 64, 352, -1, -1, nullptr},
        {"Tfinal", "Label8", 696, 552, -1, -1, nullptr},
    };
    Register();  // prepares the question pages
    for (const Placed& p : table) {
        SCOPED_TRACE(std::string(p.window) + "." + p.control);
        const forms::Form* form = app->FindForm(p.window);
        // A missing window or control ends the whole test here, since the lines after it follow
        // the pointer. The rows further down are then not checked.
        ASSERT_NE(form, nullptr);
        const forms::Control* c = form->Find(p.control);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.left);
        EXPECT_EQ(c->Top(), p.top);
        // Width and height are skipped separately: an option box has a fixed width of 880 but
        // takes its height from its text.
        if (p.width >= 0) {
            EXPECT_EQ(c->Width(), p.width);
        }
        if (p.height >= 0) {
            EXPECT_EQ(c->Height(), p.height);
        }
        if (p.caption != nullptr) {
            // The strings are compared byte by byte, so Latin and Cyrillic letters that look alike
            // do not match. The two ATM captions in the table differ in just this way and cannot
            // be swapped.
            EXPECT_EQ(CaptionOf(*c), p.caption);
        }
    }
}

// A parameterised test needs a fixture class of its own. Each window name gets a fresh course, so
// a program ended by one run does not affect the next.
class Ending : public CourseFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ending, ClosingTheWindowEndsTheProgram) {
    forms::Form& form = *app->FindForm(GetParam());
    // The fixture has already shown the registration window. For the other two, Go hides it and
    // shows the target directly, without registering or taking a test, so the closed window is the
    // only one visible.
    if (form.Name() != "TNa4alo0") Course::Go(*course->registration, form);
    ft::CloseByTitleBar(form);
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(Visible().empty());
}

INSTANTIATE_TEST_SUITE_P(RegistrationMenuAndSummary, Ending,
                         ::testing::Values("TNa4alo0", "TNa4alo", "Tfinal"));

// Closing has three outcomes in the course: the windows listed above end the program, a theory
// window leads back to the menu, and a question page stays open. This test covers the last two in
// one session.
TEST_F(WindowSetup, ATheoryWindowClosedReturnsToTheMenuAPageRefusesToClose) {
    Register();
    ft::Click(*course->menu->Button3);
    ft::CloseByTitleBar(*course->theory.at(3));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});

    // The draw must be queued before the test starts. With 0 the test of section 3 opens on
    // TVopros3_1, the page closed below; another value could open a different one.
    services.random->values = {0};
    ft::Click(*course->menu->Button3);
    ft::Click(*course->theory.at(3)->FindAs<forms::Button>("Button4"));
    ft::CloseByTitleBar(Page("TVopros3_1"));
    // The page must still be the only visible window: the refused close neither brings back the
    // menu nor, as the next check shows, ends the program.
    EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros3_1"});
    EXPECT_FALSE(app->Terminated());
}

}  // namespace
}  // namespace course::testing
