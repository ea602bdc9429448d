// Whole quiz tests answered at random: several tests in a row in each program, some left by
// "Выход", every one checked after each answer against what the student did.
#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz/soak.h"
#include "quiz/testing/answers.h"

namespace kvelt_soak {
namespace {

namespace ft = forms::testing;
using quiz::Kind;
using quiz::PoolRow;
using quiz::QuizPage;
using quiz::testing::QuizFixture;

// A fresh program at every seed divisible by this, so that first tests and later ones are soaked.
constexpr unsigned kTestsPerProgram = 5;
// RunTest picks from this list and from kSurnames with a fixed range of 0 to 4, so both must keep
// five entries: a sixth would go unused, a fourth left last would be read past. The outer spaces
// are deliberate input, compared later as typed.
const std::vector<std::string> kGroups = {"ТС-41", "ИКТ-21", "A-1", " ТКС-31 ", "Группа 7"};
const std::vector<std::string> kSurnames = {"Иванова", "Петров", "O'Neil", " Ёлкин ", "Сидорова-Ким"};

std::string Text(const forms::Form& form, const char* label) {
    return ft::Get<forms::Label>(form, label).Caption();
}

// Restates the thresholds instead of calling quiz::Grade, so the check on the result window has
// its own expectation: 20 gives "3", 21 gives "4".
const char* Grade(int correct) {
    return correct >= 24 ? "5" : correct >= 21 ? "4" : correct >= 18 ? "3" : "2";
}

// Sets an answer at random on the page, as a student might; says whether the row's rule holds
// for it. With probability `right` the whole right answer.
bool AnswerAtRandom(QuizPage& page, std::mt19937& g, double right) {
    const PoolRow& row = page.Row();
    if (Coin(g, right)) {
        quiz::testing::AnswerRight(page);
        return true;
    }
    switch (row.kind) {
        case Kind::RadioChoice:
        case Kind::PictureChoice: {
            // Uniform includes both ends. With 4 choices the pick runs from 0 to 4, and 4 leaves
            // the page unanswered, which counts as wrong.
            const int pick = Uniform(g, 0, static_cast<int>(row.choices.size()));  // the last: none
            if (pick == static_cast<int>(row.choices.size())) return false;
            const int number = row.choices[static_cast<std::size_t>(pick)].number;
            // A picture choice is made half the time through its picture. Image1 is the window
            // background, so choice 1 has RadioButton1 but Image2.
            if (row.kind == Kind::PictureChoice && Coin(g, 0.5))
                ft::Click(ft::Get<forms::Image>(page, "Image" + std::to_string(number + 1)));
            else
                ft::Select(ft::Get<forms::RadioButton>(page, "RadioButton" + std::to_string(number)));
            return number == row.correct;
        }
        case Kind::GroupChoice: {
            // Items count from 0 here, and -1 leaves the group untouched.
            const int item = Uniform(g, -1, static_cast<int>(row.items.size()) - 1);
            if (item >= 0) ft::Choose(ft::Get<forms::RadioGroup>(page, "RadioGroup1"), item);
            return item == row.correct;
        }
        case Kind::CheckChoice: {
            // Holds just the boxes ticked here, so the result relies on the page starting with
            // none ticked.
            std::set<int> ticked;
            for (const quiz::Choice& choice : row.choices)
                if (Coin(g, 0.5)) {
                    ft::Tick(ft::Get<forms::CheckBox>(page, "CheckBox" + std::to_string(choice.number)));
                    ticked.insert(choice.number);
                }
            // Boxes in neither row.ticked nor row.clear do not matter: with ticked {1, 3} and
            // clear {2}, ticking 1, 3 and 4 is right, ticking 1 alone is wrong.
            return std::all_of(row.ticked.begin(), row.ticked.end(),
                               [&](int b) { return ticked.count(b); }) &&
                   std::none_of(row.clear.begin(), row.clear.end(), [&](int b) { return ticked.count(b); });
        }
        case Kind::TextEntry: {
            bool all = true;
            for (const quiz::EditBox& edit : row.edits) {
                std::string text = edit.accepted[static_cast<std::size_t>(
                    Uniform(g, 0, static_cast<int>(edit.accepted.size()) - 1))];
                // 0 leaves the accepted text as it is; the other values add a trailing space, add
                // a leading space or empty it.
                const int spoil = Uniform(g, 0, 3);
                if (spoil == 1) text += " ";
                if (spoil == 2) text = " " + text;
                if (spoil == 3) text.clear();
                ft::Type(ft::Get<forms::Edit>(page, "Edit" + std::to_string(edit.number)), text);
                // Looked up again after spoiling, because the changed text may itself be on the
                // accepted list. The typing comes before this test, so later boxes are still
                // filled after a wrong one.
                all =
                    all && std::find(edit.accepted.begin(), edit.accepted.end(), text) != edit.accepted.end();
            }
            return all;
        }
    }
    return false;
}

// "Ответить" once, twice as a double click, or in a burst: it must count once.
void Press(QuizPage& page, std::mt19937& g) {
    auto& button = ft::Get<forms::Button>(page, "Button1");
    // Out of six equally likely values, one gives a double click, one a burst of four clicks and
    // four a single click.
    switch (Uniform(g, 0, 5)) {
        case 0:
            ft::DoubleClick(button);
            break;
        case 1:
            for (int i = 0; i < 4; ++i) ft::Click(button);
            break;
        default:
            ft::Click(button);
    }
    // Settling after one press in five means the checks that follow must hold with and without it.
    if (Coin(g, 0.2)) ft::Settle();
}

// One test from "Регистрация. Тест" to the result window and back to the main window.
void RunTest(QuizFixture& q, std::mt19937& g, Tally& tally) {
    // The program outlives one test, so draws left from the last one go first. 3000 is ample: at
    // most 29 of the 95 indices are taken, so each draw is free with a chance of at least 66 in
    // 95.
    auto& random = q.services.random->values;
    random.clear();
    for (int i = 0; i < 3000; ++i) random.push_back(Uniform(g, 0, quiz::kPoolSize - 1));
    // Emptied so that the message box check at the end sees this test's boxes alone.
    q.services.dialogs->shown.clear();
    // Drawn once per test, so weak and strong students both occur: 0.3 means about 9 sure answers
    // of 30, plus lucky guesses.
    const double right = std::uniform_real_distribution<double>(0.3, 1.0)(g);
    const std::string group = kGroups[static_cast<std::size_t>(Uniform(g, 0, 4))];
    const std::string surname = kSurnames[static_cast<std::size_t>(Uniform(g, 0, 4))];
    q.Register(group, surname);

    // A reference, so the checks after each press read the current state.
    const quiz::QuizState& state = q.main->State();
    // The soak's own record of the test, kept apart from QuizState so that the two can be
    // compared.
    std::vector<int> asked;
    int correct = 0;
    for (int answer = 1; answer <= quiz::kTestLength; ++answer) {
        const std::string at = "answer " + std::to_string(answer);
        QuizPage* page = nullptr;
        try {
            // Two visible pages arrive as a logic_error and none as null; either ends the run,
            // since the steps below need one page.
            page = q.ShownPage();
        } catch (const std::logic_error&) {
            tally.Check(false, "one question window visible", at + ": two");
            return;
        }
        tally.Check(page != nullptr, "one question window visible", at + ": none");
        if (page == nullptr) return;
        tally.Check(q.app->VisibleForms() == std::vector<std::string>{"TForm1", page->Name()},
                    "only the main window behind the question", at);
        tally.Check(std::count(asked.begin(), asked.end(), page->PoolIndex()) == 0,
                    "no question window twice", at + ": " + page->Name());
        // Read before answering, so the fifth question must show 4 asked so far.
        tally.Check(Text(*page, "Label1") == std::to_string(correct), "page shows the correct answers so far",
                    at);
        tally.Check(Text(*page, "Label3") == std::to_string(answer - 1), "page shows the questions so far",
                    at);
        asked.push_back(page->PoolIndex());

        // Rolled at each question, so about one test in twelve meets the dialog.
        if (Coin(g, 0.003)) {  // "Выход": No keeps the test, Yes gives it up
            const bool yes = Coin(g, 0.5);
            // The reply has to be in place before the click that asks for it.
            q.services.dialogs->answers = {yes};
            ft::Click(ft::Get<forms::Button>(*page, "Button2"));
            if (yes) {
                tally.Check(q.app->VisibleForms() == std::vector<std::string>{"TForm1"},
                            "Выход leaves the test", at);
                tally.Check(ft::Get<forms::Button>(*q.main, "Button1").Enabled(),
                            "Выход enables registration", at);
                ++tally.abandoned;
                // Not a failed run, so the next test may register in this same program after the
                // exit.
                return;
            }
            tally.Check(page->Visible() && q.app->VisibleForms().size() == 2, "No keeps the question", at);
        }

        // Answer first, then press: the count must include this answer before CorrectCount is
        // compared with it.
        correct += AnswerAtRandom(*page, g, right) ? 1 : 0;
        Press(*page, g);
        ++tally.answers;
        // Press may have clicked up to four times, so a repeated count shows here.
        tally.Check(state.AskedCount == answer, "AskedCount counts each answer once", at);
        tally.Check(state.CorrectCount == correct, "CorrectCount is the right answers given", at);
        tally.Check(state.AskedList[30] == quiz::kFreeSlot, "slot 30 of AskedList stays 99", at);
        tally.Check(state.AskedList[0] == asked.front(), "slot 0 holds the first question", at);
        // Slot 0 and slot 1 both hold the first question. After answering 5, 63 and 0 the list
        // starts 5, 5, 63, 0. The loop stops at 29 because no next question is drawn after answer
        // 30, so that one is not recorded.
        for (int slot = 1; slot <= std::min(answer, 29); ++slot)
            tally.Check(
                state.AskedList[static_cast<std::size_t>(slot)] == asked[static_cast<std::size_t>(slot - 1)],
                "AskedList holds the answered questions", at + ", slot " + std::to_string(slot));
    }

    tally.Check(q.app->VisibleForms() == std::vector<std::string>{"TForm1", "TForm97"}, "the result follows");
    const quiz::TForm97& result = q.Result();
    tally.Check(Text(result, "Label3") == "30", "result shows 30 asked");
    tally.Check(Text(result, "Label1") == std::to_string(correct), "result shows the right answers");
    tally.Check(Text(result, "Label10") == Grade(correct), "grade of the right answers",
                Text(result, "Label10") + " for " + std::to_string(correct));
    // Compared with the outer spaces kept: " ТКС-31 " must come back unchanged.
    tally.Check(Text(result, "Label8") == group && Text(result, "Label9") == surname,
                "result names the student");
    // Confirmations are allowed because an exit answered No leaves one in the list.
    for (const ft::Box& box : q.services.dialogs->shown)
        tally.Check(box.kind == ft::Box::Confirm, "no message box in a test", box.text);

    q.services.dialogs->answers = {true};
    ft::Click(ft::Get<forms::Button>(result, "Button1"));
    // This and the open registration are also what the next RunTest in the same program starts
    // from.
    tally.Check(q.app->VisibleForms() == std::vector<std::string>{"TForm1"}, "back to the main window");
    tally.Check(ft::Get<forms::Button>(*q.main, "Button1").Enabled(), "registration open again");
}

}  // namespace

// Each seed has its own generator, but the program carries state from run to run. To repeat a
// failure at seed 12, start at 10 with a count of 3, since a new program begins at each multiple
// of 5. A count of zero or less runs nothing.
void SoakQuiz(unsigned firstSeed, long count, Tally& tally) {
    std::unique_ptr<QuizFixture> program;
    for (long i = 0; i < count; ++i) {
        const unsigned seed = firstSeed + static_cast<unsigned>(i);
        std::mt19937 g(seed);
        tally.StartRun(seed);
        if (program == nullptr || seed % kTestsPerProgram == 0) {
            // Destroys the old program before the new one is built, so two never exist at once.
            program.reset();
            program = std::make_unique<QuizFixture>();
        }
        try {
            RunTest(*program, g, tally);
        } catch (const std::exception& e) {
            // An exception becomes a failure of this seed, and the remaining seeds still run.
            tally.Check(false, "exception", e.what());
        }
        if (tally.RunFailed()) program.reset();  // the next run starts clean
    }
}

}  // namespace kvelt_soak
