#pragma once

#include "forms/controls.h"
#include "forms/form.h"

namespace course {

class Course;

// Tfinal: the results of the run, after the file is written. Closing it ends the program.
class Summary : public forms::Form {
public:
    Summary(forms::Application& app, Course& course);
    void FormCreate() override;
    void FormClose(forms::CloseAction& action) override;
    // Fills the labels from the course's state and the menu's captions.
    void Fill();

    forms::Label* Label1 = nullptr;
    forms::Label* Label7 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label6 = nullptr;
    forms::Label* Label8 = nullptr;

private:
    Course& course_;
};

}  // namespace course
