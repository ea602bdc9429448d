/*
 * Drives the theory windows through the course fixture as a student would, by clicking buttons and
 * links, and checks the page shown, the windows left visible and the section's test state. One
 * table of page buttons feeds the tests that walk through every page; the others follow a single
 * window through leaving, reopening, a missing page and two test starts. The fixture's clock,
 * random source and dialogs stand in for the real ones, so times and draws are fixed beforehand.
 */
#include "course/course_fixture.h"
#include "forms/runtime.h"

namespace course::testing {
namespace {

using Theory = CourseFixture;

std::string FileOf(const TheoryWindow& w) {
    const std::string& path = w.WebBrowser1->Location();
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole location is
    // returned. A fragment after the file name would be kept too.
    return path.substr(path.find_last_of('/') + 1);
}

struct Case {
    int section;
    const char* button;
    const char* file;
};
// Written out apart from the window's own layout table, so a wrong file there fails here; a page
// added to a layout needs a row here as well. Button5 opens the fourth page in sections 2 and 3,
// while Button4 starts the test and is left out.
const Case kPageButtons[] = {
    {1, "Button1", "1-1.html"}, {1, "Button2", "1-2.html"}, {1, "Button3", "1-3.html"},
    {2, "Button1", "2-1.html"}, {2, "Button2", "2-2.html"}, {2, "Button3", "2-3.html"},
    {2, "Button5", "2-4.html"}, {3, "Button1", "3-1.html"}, {3, "Button2", "3-2.html"},
    {3, "Button3", "3-3.html"}, {3, "Button5", "3-4.html"}, {4, "Button1", "4-1.html"},
    {4, "Button2", "4-2.html"}, {4, "Button3", "4-3.html"},
};

TEST_F(Theory, PageButtonsShowTheirFilesFromBesideTheProgram) {
    for (const Case& c : kPageButtons) {
        SCOPED_TRACE(c.file);
        TheoryWindow& w = *course->theory.at(c.section);
        w.Show();
        ft::Click(*w.FindAs<forms::Button>(c.button));
        // Compares the full path, since the file name alone would also match a page loaded from
        // another folder.
        EXPECT_EQ(w.WebBrowser1->Location(), forms::ExecutableDirectory() + c.file);
        w.Hide();
        EXPECT_FALSE(w.WebBrowser1->ShowsError()) << "is the page beside the program?";
    }
}

TEST_F(Theory, OpensOnTheFirstPageAndKeepsTheLastViewedAfterBack) {
    Register();
    ft::Click(*course->menu->Button2);
    TheoryWindow& w = *course->theory.at(2);
    EXPECT_EQ(FileOf(w), "2-1.html");
    ft::Click(*w.FindAs<forms::Button>("Button5"));
    ft::Click(*w.FindAs<forms::Button>("Button6"));  // Назад
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    // The second opening must not load the first page again: 2-4.html was viewed last and has to
    // be there still.
    ft::Click(*course->menu->Button2);
    EXPECT_EQ(FileOf(w), "2-4.html");
}

TEST_F(Theory, AMissingPageShowsTheErrorPageAndTheWindowStaysUsable) {
    Register();
    ft::Click(*course->menu->Button4);
    TheoryWindow& w = *course->theory.at(4);
    // No layout has a section 5 page, so the name is sure to be absent from the buttons' own
    // files.
    w.ShowPage("5-1.html");
    EXPECT_TRUE(w.WebBrowser1->ShowsError());
    EXPECT_NE(w.WebBrowser1->PlainText().find("5-1.html"), std::string::npos);
    // The failure is told inside the view only; no message box may come up as well.
    EXPECT_TRUE(services.dialogs->shown.empty());
    ft::Click(*w.FindAs<forms::Button>("Button6"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

TEST_F(Theory, EachStartResetsTheSectionAndDrawsItsOwnPath) {
    Register();
    SectionTest& t = course->state.Section(4);
    // Nonzero marks, so that a start which wrongly cleared these two fields would be noticed
    // below.
    t.EndTime = 5;
    t.Elapsed = 2;
    services.clock->now = 46377.5;
    // The draws for the two starts in order: 1 opens TVopros4_2, then 0 opens TVopros4_1.
    services.random->values = {1, 0};
    ft::Click(*course->menu->Button4);
    ft::Click(*course->theory.at(4)->FindAs<forms::Button>("Button4"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros4_2"});
    EXPECT_EQ(t.TestVariant, 1);
    EXPECT_EQ(t.Score, 0);
    EXPECT_EQ(t.QuestionNo, 1);
    EXPECT_EQ(t.StartTime, 46377.5);
    EXPECT_EQ(t.EndTime, 5);  // untouched until the path ends
    EXPECT_EQ(t.Elapsed, 2);

    AnswerShown(true);
    // Leaves the path midway by hand, after one answer, so the second start meets a section
    // already in progress and must set it back.
    Page("TVopros4_5").Hide();
    course->menu->Show();
    ft::Click(*course->menu->Button4);
    ft::Click(*course->theory.at(4)->FindAs<forms::Button>("Button4"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros4_1"});
    EXPECT_EQ(t.TestVariant, 0);
    EXPECT_EQ(t.Score, 0);
    EXPECT_EQ(t.QuestionNo, 1);
    EXPECT_EQ(services.random->reseeds, 2);
    // One draw per start, each with bound 2, so only variants 0 and 1 can come up.
    EXPECT_EQ(services.random->bounds, (std::vector<int>{2, 2}));
}

// Every page reads at the view's width: nothing (a picture, a table, a long line) makes the
// student scroll sideways, in the fonts the course shows.
TEST_F(Theory, EveryPageFitsTheWidthOfTheView) {
    Register();
    for (const Case& c : kPageButtons) {
        SCOPED_TRACE(c.file);
        TheoryWindow& w = *course->theory.at(c.section);
        w.Show();
        ft::Click(*w.FindAs<forms::Button>(c.button));
        ft::Settle();
        // Stops here if another page is showing, as its width would say nothing about this one.
        ASSERT_EQ(FileOf(w), c.file);
        EXPECT_EQ(w.WebBrowser1->Overflow(), 0) << "pixels wider than the view";
        w.Hide();
    }
}

// A student finds the way by links inside the view: the contents and the answers on the page,
// the glossary and, from a term there, back to the heading that defines it.
TEST_F(Theory, LinksToHeadingsAnswersAndTheGlossaryAndBackAreFollowed) {
    Register();
    for (const Case& c : kPageButtons) {
        SCOPED_TRACE(c.file);
        TheoryWindow& w = *course->theory.at(c.section);
        w.Show();
        ft::Click(*w.FindAs<forms::Button>(c.button));
        ft::Settle();
        forms::WebView& view = *w.WebBrowser1;
        // Starting from the very top is what lets a later offset above 0 prove that a link moved
        // the view.
        ASSERT_EQ(ft::ScrollTop(view), 0);
        std::string first;  // the first entry of the contents
        for (const std::string& link : ft::Links(view))
            if (link.starts_with("#") && first.empty()) first = link;
        ASSERT_TRUE(ft::ClickLink(view, first));
        const int heading = ft::ScrollTop(view);
        EXPECT_GT(heading, 0) << first;
        ASSERT_TRUE(ft::ClickLink(view, "#answer-1"));
        const int answer = ft::ScrollTop(view);
        EXPECT_GT(answer, ft::PageHeight(view) / 2) << "the answers stand at the end";
        ASSERT_TRUE(ft::ClickLink(view, "#problem-1"));
        // The problem has to lie below the first heading and no lower than its answer.
        EXPECT_GT(ft::ScrollTop(view), heading);
        EXPECT_LE(ft::ScrollTop(view), answer);  // both may lie in the last screen
        // Links within the page must leave the location as the bare file name, with no fragment
        // added.
        EXPECT_EQ(FileOf(w), c.file);

        ASSERT_TRUE(ft::ClickLink(view, "glossary.html"));
        EXPECT_EQ(FileOf(w), "glossary.html");
        EXPECT_FALSE(w.WebBrowser1->ShowsError());
        EXPECT_EQ(view.Overflow(), 0) << "the glossary is wider than the view";
        std::string back;
        // The prefix includes the hash sign, so for 2-1.html only links to a place within that
        // page count, not a link to the page as a whole.
        for (const std::string& link : ft::Links(view))
            if (link.rfind(std::string(c.file) + "#", 0) == 0 && back.empty()) back = link;
        ASSERT_FALSE(back.empty()) << "the glossary names no heading of the page";
        ASSERT_TRUE(ft::ClickLink(view, back));
        EXPECT_EQ(FileOf(w), c.file);
        // An offset of 0 would mean the page opened at its top and the heading in the link was
        // ignored.
        EXPECT_GT(ft::ScrollTop(view), 0) << back;
        w.Hide();
    }
}

}  // namespace
}  // namespace course::testing
