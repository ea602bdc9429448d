#pragma once

#include "forms/controls.h"
#include "forms/form.h"

namespace course {

class Course;

// TNa4alo: the hub. Opens the sections, shows each test's result, guards the final test.
class MainMenu : public forms::Form {
public:
    MainMenu(forms::Application& app, Course& course);
    void FormCreate() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button7Click();

    // Comes back after the last answer of a test (1 to 4 a section, 0 the final).
    void ShowAfterTest(int test);

    // The label that shows the result of a section's test (1 to 4), or of the final test (0).
    forms::Label& ResultLabel(int section) const;

    forms::Label* Label1 = nullptr;
    forms::Image* Image1 = nullptr;
    forms::Button* Button1 = nullptr;
    forms::Button* Button2 = nullptr;
    forms::Button* Button3 = nullptr;
    forms::Button* Button4 = nullptr;
    forms::Button* Button5 = nullptr;
    forms::Button* Button7 = nullptr;
    forms::Label* Label2 = nullptr;
    forms::Label* Label4 = nullptr;
    forms::Label* Label5 = nullptr;
    forms::Label* Label3 = nullptr;
    forms::Label* Label6 = nullptr;

private:
    void OpenSection(int section);
    Course& course_;
};

inline constexpr const char* kFinalRefused =
    "Ваш результат слишком низкий. Необходимо пройти тесты минимум на 3 балла";

inline constexpr const char* kUnsavedResults =
    "Результаты тестов не записаны в файл и будут потеряны. Завершить работу с курсом?";

}  // namespace course
