#pragma once

#include <string>

#include "forms/form.h"

namespace quiz {

class TForm1;

// The end of a test: how many were asked, how many were right, and the grade.
class TForm97 : public forms::Form {
public:
    TForm97(forms::Application& app, TForm1& main);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();

    // Written by an accepted registration; kept until the next one.
    void SetStudent(const std::string& group, const std::string& surname);
    const std::string& Group() const { return group_; }
    const std::string& Surname() const { return surname_; }

private:
    TForm1& main_;
    std::string group_;
    std::string surname_;
};

}  // namespace quiz
