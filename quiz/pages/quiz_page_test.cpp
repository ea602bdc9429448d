/*
 * Builds question windows through the quiz fixture and checks them by looking controls up by name.
 * The layout tests read places, sizes and captions without starting a test, several of them over
 * the whole pool. The behaviour tests go through StartAt, which fixes the random draw before
 * registering, then click, type or activate and compare the counters in the main window's state
 * with the footer. Replies to the exit question come from a list that has to be filled before the
 * action that brings the dialog up.
 */
#include "quiz/pages/quiz_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/picture.h"
#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace ft = forms::testing;

// Google Test supplies the test base and QuizFixture the running program: the app, the main
// window, the random source and the dialogs. QuizFixture is a protected base, so its members are
// usable inside the tests but not from outside.
class QuizPageTest : public ::testing::Test, protected quiz::testing::QuizFixture {
protected:
    // Registers and starts the test on `first`; the next question will be `next`.
    QuizPage& StartAt(int first, int next = -1) {
        // The draw is scripted before Register, because registering already takes the first
        // question from it. Without a `next`, the following index is used, and the modulo wraps
        // the last window to 0: in a pool of 95, first = 94 gives next = 0.
        services.random->values = {first, next >= 0 ? next : (first + 1) % kPoolSize};
        Register();
        return Page(first);
    }
    std::string Footer(QuizPage& page, const char* label) {
        return ft::Get<forms::Label>(page, label).Caption();
    }
};

// Edges in pixels, with right and bottom exclusive: a control at left 16 with width 17 has right =
// 33, the first column it no longer covers.
struct Box {
    int left, top, right, bottom;
};

// Where a control lies in its window's client area.
Box InWindow(const forms::Control& c) {
    // Starts from the control's place within its own parent. Width and height go into right and
    // bottom here, so the loop below only has to shift the box.
    Box b{c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
    // Left and Top count from the enclosing control, so each ancestor's offset is added until no
    // parent is left. RadioButton1 at (16, 32), 17 x 17, in a group box at (16, 128) becomes left
    // 32, top 160, right 49, bottom 177.
    for (const forms::Control* p = ft::ParentOf(c); p != nullptr; p = ft::ParentOf(*p)) {
        b.left += p->Left(), b.right += p->Left();
        b.top += p->Top(), b.bottom += p->Top();
    }
    return b;
}

// Strict comparisons make boxes that merely share an edge not overlap: 0..16 and 16..32 are apart,
// while 16..33 and 32..60 share the column 32. Both axes must intersect. The two boxes have to be
// in the same coordinates, hence InWindow at the callers.
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_F(QuizPageTest, EveryWindowHasTheSharedFrame) {
    for (int index = 0; index < kPoolSize; ++index) {
        QuizPage& page = Page(index);
        SCOPED_TRACE(page.Name());
        EXPECT_EQ(page.ClientWidth(), 534);
        EXPECT_EQ(page.ClientHeight(), 409);
        // Two windows of the pool have a dialog border; the rest are expected to have a single
        // one.
        const bool dialog = page.Name() == "TForm8" || page.Name() == "TForm11";
        EXPECT_EQ(page.GetBorderStyle(), dialog ? forms::BorderStyle::Dialog : forms::BorderStyle::Single);
        EXPECT_FALSE(page.SystemMenu());
        EXPECT_EQ(page.Caption(), "");
        const auto& image = ft::Get<forms::Image>(page, "Image1");
        // Compares addresses, not names: Image1 has to be the very first control in the list,
        // since the order of that list decides what lies behind what.
        EXPECT_EQ(page.Controls().front().get(), &image) << "the background lies behind everything";
        // The background is 537 wide in a client area of 534, so it runs 3 pixels past the right
        // edge. It would fail the bounds check of the next test, which therefore leaves it out.
        EXPECT_EQ(InWindow(image).right, 537);
        EXPECT_EQ(InWindow(image).bottom, 409);
        ASSERT_NE(image.GetPicture(), nullptr);
        EXPECT_EQ(image.GetPicture()->Width(), 537);
        EXPECT_EQ(image.GetPicture()->Height(), 409);
    }
}

// What a student sees: every control inside its window or group box, every text
// whole, and nothing over anything else (but edit boxes over their diagram).
TEST_F(QuizPageTest, NothingIsClippedAndNothingOverlaps) {
    for (int index = 0; index < kPoolSize; ++index) {
        QuizPage& page = Page(index);
        SCOPED_TRACE(page.Name());
        const auto& controls = page.Controls();
        // Starts at 1 to skip the background image, which lies under everything and is wider than
        // the window.
        for (std::size_t i = 1; i < controls.size(); ++i) {
            const forms::Control& c = *controls[i];
            SCOPED_TRACE(c.Name());
            const forms::Control* parent = ft::ParentOf(c);
            // A control's place is relative to its parent, so the limits are the parent's size, or
            // the client area for a control placed directly on the window. No conversion through
            // InWindow is needed here.
            const int width = parent ? parent->Width() : page.ClientWidth();
            const int height = parent ? parent->Height() : page.ClientHeight();
            EXPECT_GE(c.Left(), 0);
            EXPECT_GE(c.Top(), 0);
            EXPECT_LE(c.Left() + c.Width(), width);
            EXPECT_LE(c.Top() + c.Height(), height);
            // Labels of 400 pixels or more, such as the 505 wide question, may break their text
            // over several lines, so the one-line width check is not applied to them. The 288 wide
            // Label4 of the footer is still checked.
            const bool wraps = dynamic_cast<const forms::Label*>(&c) && c.Width() >= 400;
            // The radio buttons of a picture question are 17 pixels wide and have no caption; the
            // picture beside them is the option. There is no text to be cut off.
            const bool captionless =
                c.Name().starts_with("RadioButton") && page.Row().kind == Kind::PictureChoice;
            // Buttons and edit boxes ask for a minimum width of their own, not their text's.
            const bool text = dynamic_cast<const forms::Label*>(&c) ||
                              dynamic_cast<const forms::CheckBox*>(&c) ||
                              dynamic_cast<const forms::RadioButton*>(&c);
            if (text && !wraps && !captionless) {
                EXPECT_LE(c.PreferredWidth(), c.Width());
            }
            // Room for the frame and title plus 20 pixels per item: a group of four items needs at
            // least 24 + 80 = 104.
            if (auto* group = dynamic_cast<const forms::RadioGroup*>(&c)) {
                EXPECT_GE(group->Height(), 24 + 20 * group->ItemCount());
            }

            // Starting at i + 1 compares each pair once and never a control with itself.
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                const forms::Control& d = *controls[j];
                // Only siblings are compared. A group box necessarily covers its own children, so
                // comparing across levels would report every option as an overlap.
                if (ft::ParentOf(d) != parent) continue;
                const bool editOnPicture =
                    (dynamic_cast<const forms::Edit*>(&c) || dynamic_cast<const forms::Edit*>(&d)) &&
                    (dynamic_cast<const forms::Image*>(&c) || dynamic_cast<const forms::Image*>(&d));
                // The table's 17 x 17 indicator at 16 reaches one pixel under its picture at 32.
                const bool indicatorUnderPicture = captionless && dynamic_cast<const forms::Image*>(&d) &&
                                                   Overlap(InWindow(c), InWindow(d)) &&
                                                   c.Left() + c.Width() - d.Left() == 1;
                // The indicator exception is exactly one pixel: 16 + 17 - 32 = 1. An overlap of
                // two pixels still fails. It also expects the radio button to come before its
                // picture in the control list, because only `c` is tested for being captionless.
                if (!editOnPicture && !indicatorUnderPicture) {
                    EXPECT_FALSE(Overlap(InWindow(c), InWindow(d))) << "overlaps " << d.Name();
                }
            }
        }
    }
}

TEST_F(QuizPageTest, OptionLinesBreakWhereTheTableBreaksThem) {
    // A caption the table gives on one line stays on one line; a second line the table gives
    // starts with the word it starts with.
    for (int index = 0; index < kPoolSize; ++index) {
        QuizPage& page = Page(index);
        SCOPED_TRACE(page.Name());
        for (const Choice& choice : page.Row().choices) {
            // A choice without a caption has no text whose line breaks could be compared.
            if (choice.caption.empty()) continue;
            // The control's name follows the number stored in the choice, not its position in the
            // list.
            const std::string name = (page.Row().kind == Kind::CheckChoice ? "CheckBox" : "RadioButton") +
                                     std::to_string(choice.number);
            SCOPED_TRACE(name);
            // Fetched as a plain Control because its class depends on the question's kind. The
            // reference casts below throw std::bad_cast if the window built the wrong class.
            const forms::Control& option = ft::Get<forms::Control>(page, name);
            const std::string shown = page.Row().kind == Kind::CheckChoice
                                          ? dynamic_cast<const forms::CheckBox&>(option).Caption()
                                          : dynamic_cast<const forms::RadioButton&>(option).Caption();
            EXPECT_EQ(shown, choice.caption);
            EXPECT_LE(option.PreferredWidth(), option.Width());
            // The continuation is a label in the same box, in the line under the caption.
            std::string below;
            // `below` stays empty when no label lies 17 pixels under the option in the same
            // parent. The comparison after the loop therefore also fails if a continuation appears
            // where the table gives none.
            for (const auto& c : page.Controls()) {
                auto* more = dynamic_cast<const forms::Label*>(c.get());
                if (more != nullptr && ft::ParentOf(*more) == ft::ParentOf(option) &&
                    more->Top() == option.Top() + 17)
                    below = more->Caption();
            }
            EXPECT_EQ(below, choice.continuation);
            const std::string whole =
                choice.continuation.empty() ? choice.caption : choice.caption + " " + choice.continuation;
            EXPECT_EQ(option.AccessibleName(), whole);
        }
    }
}

TEST_F(QuizPageTest, ACaptionThatFitsNoSizeWrapsAtTheLastBlankThatFits) {
    // Works on a copy, so that the long caption does not reach the pool's own row. The new window
    // name keeps the extra window apart from the one already built from that row.
    PoolRow row = Page(0).Row();
    row.window = "TFormWide";
    std::string words = "взаимодействие";
    for (int i = 0; i < 15; ++i) words += " взаимодействие";
    // The second choice of this row is the one shown as RadioButton2. With the 15 repeats its
    // caption is 16 words long.
    row.choices[1].caption = words;
    auto& page = app->CreateForm<QuizPage>(row, *main);
    const auto& option = ft::Get<forms::RadioButton>(page, "RadioButton2");
    // Sizes and positions here are in bytes, not letters. The checks below hold together: the
    // shown part is a true prefix and the next byte is a blank, so the break falls neither inside
    // a word nor inside a multi-byte letter.
    const std::string first = option.Caption();
    ASSERT_LT(first.size(), words.size());
    ASSERT_EQ(words.substr(0, first.size()), first);
    EXPECT_EQ(words[first.size()], ' ');
    EXPECT_LE(option.PreferredWidth(), option.Width());
    // One word more would not have fitted, in the size the window's options took.
    auto& probe = page.Add<forms::RadioButton>("Probe", page.Find("GroupBox1"));
    // The width depends on the font, so the probe has to use the same size as the options for the
    // comparison to mean anything.
    probe.SetFont({.pixels = 10});
    // Searches from behind the blank at the break, so it finds the end of the next word. Each word
    // takes 28 bytes in UTF-8: if two words were shown, size is 57, the search starts at 58 and
    // finds 86, and the probe gets three words.
    probe.SetCaption(words.substr(0, words.find(' ', first.size() + 1)));
    EXPECT_GT(probe.PreferredWidth(), option.Width());
    // The rest goes on in the line below; a screen reader hears the whole.
    std::string below;
    for (const auto& c : page.Controls())
        if (auto* label = dynamic_cast<const forms::Label*>(c.get());
            label && label->Top() == option.Top() + 17)
            below = label->Caption();
    // The + 1 drops the blank at the break, which belongs to neither line. The accessible name
    // keeps it.
    EXPECT_EQ(below, words.substr(first.size() + 1));
    EXPECT_EQ(option.AccessibleName(), words);
}

TEST_F(QuizPageTest, QuestionLinesAndFooterAsDrawn) {
    QuizPage& lines = Page(3);  // TForm5, broken by hand into two lines
    EXPECT_EQ(ft::Get<forms::Label>(lines, "Label5").Caption(),
              "Верно ли следующее утверждение: один и тот же протокол");
    EXPECT_EQ(ft::Get<forms::Label>(lines, "Label5").Top(), 16);
    EXPECT_EQ(ft::Get<forms::Label>(lines, "Label6").Top(), 40);
    EXPECT_EQ(ft::Get<forms::Label>(lines, "Label6").Left(), 16);

    QuizPage& wraps = Page(8);  // TForm10, one long line that wraps
    const auto& question = ft::Get<forms::Label>(wraps, "Label5");
    EXPECT_EQ(question.Left(), 16);
    EXPECT_EQ(question.Top(), 16);
    EXPECT_EQ(question.Width(), 505);
    EXPECT_GT(question.Height(), 40) << "several lines";
    // The long question stays in one label that grows in height; a second label is made only for
    // lines broken by hand.
    EXPECT_EQ(wraps.Find("Label6"), nullptr);

    struct Cell {
        const char* name;
        int left, top, width, height;
        std::string text;
    };
    // Expected places in window coordinates. The counters read "00" because no test has been
    // started; once StartAt has shown a window they hold plain numbers such as "0".
    const Cell footer[] = {
        {"Button1", 16, 344, 75, 25, "Ответить"},
        {"Button2", 16, 376, 75, 25, "Выход"},
        {"Label4", 160, 344, 288, 20, "Количество правильных ответов:"},
        {"Label1", 448, 344, 21, 20, "00"},
        {"Label2", 470, 344, 17, 20, "из"},
        {"Label3", 489, 344, 21, 20, "00"},
    };
    for (const Cell& cell : footer) {
        SCOPED_TRACE(cell.name);
        const forms::Control& c = ft::Get<forms::Control>(lines, cell.name);
        EXPECT_EQ(InWindow(c).left, cell.left);
        EXPECT_EQ(InWindow(c).top, cell.top);
        EXPECT_EQ(c.Width(), cell.width);
        EXPECT_EQ(c.Height(), cell.height);
        if (auto* b = dynamic_cast<const forms::Button*>(&c)) {
            EXPECT_EQ(b->Caption(), cell.text);
        }
        if (auto* l = dynamic_cast<const forms::Label*>(&c)) {
            EXPECT_EQ(l->Caption(), cell.text);
        }
    }
    // Being the default button is what lets Enter answer a question, as EnterAnswersFromTheEditBox
    // relies on.
    EXPECT_TRUE(ft::Get<forms::Button>(lines, "Button1").IsDefault());
}

TEST_F(QuizPageTest, PictureQuestionKeepsItsPlaces) {
    QuizPage& page = Page(44);  // TForm46
    const auto& box = ft::Get<forms::GroupBox>(page, "GroupBox1");
    EXPECT_EQ(box.Left(), 16);
    EXPECT_EQ(box.Top(), 128);
    EXPECT_EQ(box.Width(), 505);
    EXPECT_EQ(box.Height(), 209);
    // Tops within the group box, not the window. Each picture starts 8 pixels above its radio
    // button, as in 32 - 24 and 176 - 168.
    const int radioTops[] = {32, 80, 136, 176}, pictureTops[] = {24, 72, 128, 168};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const auto& radio = ft::Get<forms::RadioButton>(page, "RadioButton" + std::to_string(n));
        // Image1 is the background, so the picture for option n is Image(n + 1).
        const auto& picture = ft::Get<forms::Image>(page, "Image" + std::to_string(n + 1));
        EXPECT_EQ(ft::ParentOf(radio), &box);
        EXPECT_EQ(radio.Left(), 16);
        EXPECT_EQ(radio.Top(), radioTops[n - 1]);
        EXPECT_EQ(radio.Width(), 17);
        EXPECT_EQ(radio.Height(), 17);
        EXPECT_EQ(radio.Caption(), "");
        EXPECT_EQ(picture.Left(), 32);
        EXPECT_EQ(picture.Top(), pictureTops[n - 1]);
        EXPECT_NE(picture.GetPicture(), nullptr);
    }
    const auto& definition = ft::Get<forms::Label>(page, "Label10");
    EXPECT_EQ(definition.Top(), 104);
}

// One window of each kind, answered right and left untouched.
struct KindCase {
    const char* name;
    int index;
};

// Google Test finds this by name lookup and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class CountingTest : public QuizPageTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(CountingTest, RightAnswerCountsUntouchedWindowDoesNot) {
    // Both rounds run in one fixture. The second registers again, and the counters are expected to
    // start from 0 once more.
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "untouched");
        // 90 is none of the indices in the Kinds list, so the window that follows is always a
        // different one.
        QuizPage& page = StartAt(GetParam().index, 90);
        EXPECT_EQ(Footer(page, "Label1"), "0");
        EXPECT_EQ(Footer(page, "Label3"), "0");
        if (right) quiz::testing::AnswerRight(page);
        EXPECT_EQ(IsCorrect(page.Row(), page.ReadAnswer()), right);
        ft::Click(ft::Get<forms::Button>(page, "Button1"));

        EXPECT_EQ(main->State().CorrectCount, right ? 1 : 0);
        EXPECT_EQ(main->State().AskedCount, 1);
        EXPECT_FALSE(page.Visible());
        ASSERT_TRUE(Page(90).Visible());
        EXPECT_EQ(Footer(Page(90), "Label1"), right ? "1" : "0");
        EXPECT_EQ(Footer(Page(90), "Label3"), "1");
        // Leaves the test through the exit button with a Yes, so that the next round can register
        // anew.
        services.dialogs->answers = {true};
        ft::Click(ft::Get<forms::Button>(Page(90), "Button2"));
    }
}

TEST_P(CountingTest, ComingBackFromTheMainWindowClearsTheAnswerANoToExitKeepsIt) {
    QuizPage& page = StartAt(GetParam().index);
    quiz::testing::AnswerRight(page);
    services.dialogs->answers = {false};
    ft::Click(ft::Get<forms::Button>(page, "Button2"));
    EXPECT_TRUE(IsCorrect(page.Row(), page.ReadAnswer())) << "a No keeps the answer";

    main->State().CorrectCount = 2;  // as if counted meanwhile: the footer shows it again
    // The main window has to be activated first: that makes the second call a return to the
    // question, which clears the answer. The No above led straight back and left the answer alone.
    ft::Activate(*main);
    ft::Activate(page);
    // "Nothing answered" looks different for each kind: 0 for radio buttons, -1 for a radio group,
    // an empty set for check boxes and empty strings for edit boxes. Checking them together lets
    // one test serve every kind.
    const Answer cleared = page.ReadAnswer();
    EXPECT_EQ(cleared.selected, 0);
    EXPECT_EQ(cleared.itemIndex, -1);
    EXPECT_TRUE(cleared.ticked.empty());
    for (const auto& [box, text] : cleared.texts) {
        EXPECT_EQ(text, "") << "Edit" << box;
    }
    EXPECT_EQ(Footer(page, "Label1"), "2");
}

// Runs both tests above for each of the six cases, with the case's name as the suffix of the test
// name. Google Test accepts only letters, digits and underscores there, so the names have no
// blanks.
INSTANTIATE_TEST_SUITE_P(Kinds, CountingTest,
                         ::testing::Values(KindCase{"RadioChoice", 0}, KindCase{"GroupChoice", 3},
                                           KindCase{"CheckChoice", 13}, KindCase{"TextEntry", 8},
                                           KindCase{"SeveralEditBoxes", 67}, KindCase{"PictureChoice", 44}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizPageTest, ClickingAPictureSelectsTheRadioButtonBesideIt) {
    QuizPage& page = StartAt(44);
    // Image4 belongs to option 3, one less than its number because of the background.
    ft::Click(ft::Get<forms::Image>(page, "Image4"));
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(ft::Get<forms::RadioButton>(page, "RadioButton" + std::to_string(n)).Checked(), n == 3)
            << n;
    // A click on another picture has to move the selection, not add to it: button 1 goes on and
    // button 3 off.
    ft::Click(ft::Get<forms::Image>(page, "Image2"));
    EXPECT_TRUE(ft::Get<forms::RadioButton>(page, "RadioButton1").Checked());
    EXPECT_FALSE(ft::Get<forms::RadioButton>(page, "RadioButton3").Checked());
    ft::Click(ft::Get<forms::Image>(page, "Image4"));
    ft::Click(ft::Get<forms::Button>(page, "Button1"));
    EXPECT_EQ(main->State().CorrectCount, 1);
}

TEST_F(QuizPageTest, EnterAnswersFromTheEditBox) {
    QuizPage& page = StartAt(8);
    auto& edit = ft::Get<forms::Edit>(page, "Edit1");
    // Typed with a decimal comma, the form that is expected to count as right for this question.
    ft::Type(edit, "2,1");
    ft::PressEnter(page, &edit);
    EXPECT_EQ(main->State().AskedCount, 1);
    EXPECT_EQ(main->State().CorrectCount, 1);
    EXPECT_FALSE(page.Visible());
}

// Hundreds of clicks faster than the next window appears answer one question, and one
// window stays visible.
TEST_F(QuizPageTest, ABurstOfClicksAnswersOneQuestion) {
    QuizPage& page = StartAt(13, 20);
    auto& answer = ft::Get<forms::Button>(page, "Button1");
    // 200 inputs in all, a click and an Enter per pass. Only the first may count; the script holds
    // just the opening question and one follower.
    for (int i = 0; i < 100; ++i) {
        ft::Click(answer);
        ft::PressEnter(page);
    }
    ft::Settle();
    EXPECT_EQ(main->State().AskedCount, 1);
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(Page(20).Visible());
    int visibleQuestions = 0;
    // Goes through the whole pool, since seeing window 20 alone would not show that no other
    // question had opened too.
    for (int i = 0; i < kPoolSize; ++i) visibleQuestions += Page(i).Visible() ? 1 : 0;
    EXPECT_EQ(visibleQuestions, 1);
}

TEST_F(QuizPageTest, CloseRequestAsksLikeExit) {
    QuizPage& page = StartAt(13);
    // Sets something to lose, so that the No below can be seen to keep the answer.
    ft::Tick(ft::Get<forms::CheckBox>(page, "CheckBox1"));
    services.dialogs->answers = {false};
    ft::CloseByTitleBar(page);
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(ft::Get<forms::CheckBox>(page, "CheckBox1").Checked());
    // The main window's button stays disabled while a test is running and comes back only after
    // the Yes.
    EXPECT_FALSE(ft::Get<forms::Button>(*main, "Button1").Enabled());

    services.dialogs->answers = {true};
    ft::CloseByTitleBar(page);
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(ft::Get<forms::Button>(*main, "Button1").Enabled());
    // Both close requests must have asked, so the second dialog is at index 1. Leaving does not
    // count the open question as asked.
    ASSERT_EQ(services.dialogs->shown.size(), 2u);
    EXPECT_EQ(services.dialogs->shown[1].text, kExitQuestion);
    EXPECT_EQ(main->State().AskedCount, 0);
}

TEST_F(QuizPageTest, ControlsCarryNamesForScreenReaders) {
    QuizPage& text = Page(8);
    // An edit box has no caption of its own, so it takes the question as its name.
    EXPECT_EQ(ft::Get<forms::Edit>(text, "Edit1").AccessibleName(), QuestionText(text.Row()));
    EXPECT_EQ(ft::Get<forms::Button>(text, "Button1").AccessibleName(), "Ответить");
    EXPECT_EQ(ft::Get<forms::Button>(text, "Button2").AccessibleName(), "Выход");
    EXPECT_EQ(ft::Get<forms::RadioGroup>(Page(3), "RadioGroup1").AccessibleName(), "Варианты ответа:");
    EXPECT_EQ(ft::Get<forms::GroupBox>(Page(13), "GroupBox1").AccessibleName(), "Варианты ответа:");
    // Words broken by hand are whole again.
    EXPECT_EQ(
        QuestionText(Page(5).Row()),
        "Как называется элемент в реальной открытой системе, который выполняет обработку информации для "
        "приложения?");
    // A set drops duplicates, so a size of 3 means that the three edit boxes of one window can be
    // told apart by name.
    const std::set<std::string> distinct = {ft::Get<forms::Edit>(Page(67), "Edit1").AccessibleName(),
                                            ft::Get<forms::Edit>(Page(67), "Edit2").AccessibleName(),
                                            ft::Get<forms::Edit>(Page(67), "Edit3").AccessibleName()};
    EXPECT_EQ(distinct.size(), 3u);
}

}  // namespace
}  // namespace quiz
