#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "records/names.h"

namespace course {

class Course;

// TNa4alo0: the student types surname and group. The course's main window.
class Registration : public forms::Form {
public:
    Registration(forms::Application& app, Course& course);
    void FormCreate() override;
    void Button1Click();

    forms::Label* Label1 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Edit* Edit1 = nullptr;
    forms::Edit* Edit2 = nullptr;
    forms::Button* Button1 = nullptr;

private:
    Course& course_;
};

// True when the surname and group can be taken: neither empty nor exactly one blank. The
// reader judges files by the same rule.
using records::RegistrationAccepted;

inline constexpr const char* kRegistrationRefused = "Введите фамилию и группу!";

}  // namespace course
