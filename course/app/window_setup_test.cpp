#include "course/course_fixture.h"

namespace course::testing {
namespace {

using WindowSetup = CourseFixture;

TEST_F(WindowSetup, WindowsAreCreatedHiddenInTheirOrder) {
    std::vector<std::string> expected = {"TNa4alo0", "TObsh"};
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
    EXPECT_EQ(names, expected);
    EXPECT_EQ(app->MainForm()->Name(), "TNa4alo0");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo0"});
}

TEST_F(WindowSetup, EveryWindowTheStudentSeesStandsAtTenTenIn900By700PaleGreen) {
    for (const auto& f : app->Forms()) {
        if (f->Name() == "TForm49") continue;
        SCOPED_TRACE(f->Name());
        EXPECT_EQ(f->Left(), 10);
        EXPECT_EQ(f->Top(), 10);
        EXPECT_EQ(f->Width(), 900);
        EXPECT_EQ(f->Height(), 700);
        EXPECT_EQ(f->GetColor(), (forms::Color{192, 220, 192}));
        EXPECT_EQ(f->Caption(), "KVELT");
    }
}

TEST_F(WindowSetup, OnlyTheFirstTheoryWindowCannotBeMoved) {
    Register();
    ft::Click(*course->menu->Button1);
    TheoryWindow& obsh = *course->theory.at(1);
    ft::Drag(obsh, 300, 200);
    EXPECT_EQ(obsh.Left(), 10);
    EXPECT_EQ(obsh.Top(), 10);

    ft::Click(*obsh.FindAs<forms::Button>("Button5"));
    ft::Click(*course->menu->Button2);
    TheoryWindow& fizi4 = *course->theory.at(2);
    ft::Drag(fizi4, 300, 200);
    EXPECT_EQ(fizi4.Left(), 300);
}

class Ending : public CourseFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(Ending, ClosingTheWindowEndsTheProgram) {
    forms::Form& form = *app->FindForm(GetParam());
    if (form.Name() != "TNa4alo0") Course::Go(*course->registration, form);
    ft::CloseByTitleBar(form);
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(Visible().empty());
}

INSTANTIATE_TEST_SUITE_P(RegistrationMenuAndSummary, Ending,
                         ::testing::Values("TNa4alo0", "TNa4alo", "Tfinal"));

TEST_F(WindowSetup, ATheoryWindowClosedReturnsToTheMenuAPageRefusesToClose) {
    Register();
    ft::Click(*course->menu->Button3);
    ft::CloseByTitleBar(*course->theory.at(3));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});

    services.random->values = {0};
    ft::Click(*course->menu->Button3);
    ft::Click(*course->theory.at(3)->FindAs<forms::Button>("Button4"));
    ft::CloseByTitleBar(Page("TVopros3_1"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros3_1"});
    EXPECT_FALSE(app->Terminated());
}

}  // namespace
}  // namespace course::testing
