#pragma once

#include <string>

#include "forms/form.h"

namespace quiz {

class TForm1;

// Group and surname before a test.
class TForm98 : public forms::Form {
public:
    TForm98(forms::Application& app, TForm1& main);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();

private:
    TForm1& main_;
};

inline constexpr char kRegistrationRefused[] = "Введите фамилию и группу.";

// The first `count` characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, std::size_t count);
// Empty or spaces only; a tab or a non-breaking space is content.
bool IsBlank(const std::string& text);

}  // namespace quiz
