/*
 * Ties the course together: it creates the windows through the application, keeps plain pointers
 * to them in Course and moves the student from one window to another. CreateWindows has to run
 * before those pointers are followed or a page is looked up. The question pages it makes go into
 * Course::pages, which Page searches by name. Test number 0 means the final test and 1 to 4 the
 * sections, both in the unsaved flags and in the counter handed to each page.
 */
#include "course/app/course.h"

#include <algorithm>
#include <stdexcept>

#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/results/record_sheet.h"
#include "course/results/summary.h"
#include "course/tests/bank.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/form.h"

namespace course {

Course::Course(forms::Application& application) : app(application) {}

bool Course::ResultsUnsaved() const {
    return std::find(unsaved.begin(), unsaved.end(), true) != unsaved.end();
}

bool Course::MayRestart(int test) {
    // Section 1 is element 0 of Sections, while `unsaved` is indexed by the test number itself.
    // Both go through at(), so a number out of range throws.
    const SectionTest& t = test == 0 ? state.FinalTest : state.Section(test);
    // A score of 0 is nothing to lose, so that test restarts without a question. With section 2
    // unsaved at 3 points, the box says 3 из 5.
    if (!unsaved.at(static_cast<std::size_t>(test)) || t.Score <= 0) return true;
    const int questions = test == 0 ? kFinalQuestions : kSectionQuestions;
    return app.dialogs().Ask("Тест уже пройден (" + std::to_string(t.Score) + " из " +
                             std::to_string(questions) +
                             "). Пройти заново? Прежний результат будет потерян.");
}

QuestionPage& Course::Page(const std::string& name) const {
    for (QuestionPage* p : pages)
        if (p->Name() == name) return *p;
    throw std::logic_error("no question page " + name);
}

void Course::Go(forms::Form& from, forms::Form& to) {
    // Hiding comes first, so the two windows are not on screen together.
    from.Hide();
    to.Show();
}

void PlaceWindow(forms::Form& form) {
    form.SetBounds(10, 10, 900, 700);
    form.SetColor(forms::colors::MoneyGreen);
    form.SetCaption(kCaption);
    // The layout is fixed in pixels: a larger window would only show empty space.
    form.SetBorderStyle(forms::BorderStyle::Single);
}

namespace {

// Pages are created section by section in this order; within a section, by number.
// `counter` is the section whose SectionTest the pages count on; 0 for the final test.
void CreatePages(Course& course, const std::vector<BankRow>& bank, int section, int from, int to,
                 int counter) {
    for (int n = from; n <= to; ++n) {
        const std::string name = "TVopros" + std::to_string(section) + "_" + std::to_string(n);
        // The page number drives the order, not the order of the bank's rows. A number without a
        // row creates no page and reports nothing.
        for (const BankRow& row : bank) {
            if (row.page != name) continue;
            auto& page = course.app.CreateForm<QuestionPage>(course, row, counter);
            course.pages.push_back(&page);
        }
    }
}

TheoryWindow& CreateTheory(Course& course, int section) {
    auto& w = course.app.CreateForm<TheoryWindow>(course, section);
    course.theory[section] = &w;
    return w;
}

}  // namespace

void CreateWindows(Course& course) {
    auto& app = course.app;
    course.registration = &app.CreateForm<Registration>(course);
    CreateTheory(course, 1);
    CreatePages(course, Section1Bank(), 1, 1, 10, 1);
    CreateTheory(course, 2);
    CreateTheory(course, 4);
    CreatePages(course, Section4Bank(), 4, 1, 10, 4);
    CreateTheory(course, 3);
    CreatePages(course, Section2Bank(), 2, 1, 10, 2);
    CreatePages(course, Section3Bank(), 3, 1, 10, 3);
    course.menu = &app.CreateForm<MainMenu>(course);
    course.sheet = &app.CreateForm<RecordSheetForm>();
    // The final test's pages keep a section number in their names but count on test 0. The three
    // ranges hold 6 + 5 + 4 = 15 numbers, which matches kFinalQuestions.
    CreatePages(course, FinalBank(), 1, 11, 16, 0);
    CreatePages(course, FinalBank(), 2, 12, 16, 0);
    CreatePages(course, FinalBank(), 3, 11, 14, 0);
    course.summary = &app.CreateForm<Summary>(course);
}

}  // namespace course
