#pragma once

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
    // A test has ended since the results file was last written (or at all, before that):
    // ending the program now would lose it.
    bool resultsUnsaved = false;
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

// Creates every window hidden, in the order the course has always used.
void CreateWindows(Course& course);

// The common setup of every window the student sees: left 10, top 10, 900 x 700, pale green.
void PlaceWindow(forms::Form& form);

inline constexpr const char* kCaption = "KVELT";

}  // namespace course
