#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"

namespace course {

class Course;

// The theory of one section: page buttons on the left, the page on the right.
// TObsh, TFizi4, TKanal and TSetev are this window for sections 1 to 4.
class TheoryWindow : public forms::Form {
public:
    TheoryWindow(forms::Application& app, Course& course, int section);
    void FormCreate() override;
    void FormClose(forms::CloseAction& action) override;
    // "Назад".
    void BackClick();
    // "Перейти к тесту".
    void StartTestClick();
    void ShowPage(const std::string& file);

    int Section() const { return section_; }
    forms::WebView* WebBrowser1 = nullptr;

private:
    Course& course_;
    int section_;
};

// The full path of a theory page: beside the program, whatever the current directory.
std::string PagePath(const std::string& file);

}  // namespace course
