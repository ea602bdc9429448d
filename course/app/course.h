#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "course/app/course_state.h"
#include "forms/application.h"
#include "records/class_folder.h"

namespace course {

class Registration;
class MainMenu;
class TheoryWindow;
class QuestionPage;
class RecordSheetForm;
class Summary;

// The course: its state and its windows, which refer to each other through it.
class Course {
public:
    explicit Course(forms::Application& app);

    forms::Application& app;
    CourseState state;
    // For each test (0 the final, 1 to 4 the sections): its last run ended after the results
    // file was last written, so ending the program or starting it again would lose it.
    std::array<bool, 5> unsaved{};
    bool ResultsUnsaved() const;
    // Before the test (as in `unsaved`) starts again: when that would lose a result earned
    // and not yet written, asks the student. True to go on.
    bool MayRestart(int test);
    // The account's folder in the administrator's results folder, where every finished test
    // goes into the course's journal; none without a results folder.
    std::optional<records::AccountFolder> account;

    Registration* registration = nullptr;  // TNa4alo0, the main window
    MainMenu* menu = nullptr;              // TNa4alo
    std::map<int, TheoryWindow*> theory;   // by section
    std::vector<QuestionPage*> pages;      // every question page, in creation order
    RecordSheetForm* sheet = nullptr;      // TForm49
    Summary* summary = nullptr;            // Tfinal

    QuestionPage& Page(const std::string& name) const;
    // Moves the student: hides the window they are in, then shows the target.
    static void Go(forms::Form& from, forms::Form& to);
};

// Creates every window hidden. The order is the main window first, then the windows in the
// order the student meets them section by section; tests and the accessibility walk rely on it.
void CreateWindows(Course& course);

// The common setup of every window the student sees: left 10, top 10, 900 x 700, pale green.
void PlaceWindow(forms::Form& form);

inline constexpr const char* kCaption = "KVELT";

}  // namespace course
