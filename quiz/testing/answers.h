#pragma once

#include <memory>
#include <string>

#include "forms/testing/testing.h"
#include "quiz/app/main_window.h"
#include "quiz/app/registration_window.h"
#include "quiz/app/result_window.h"
#include "quiz/pages/quiz_page.h"

// Drives the quiz in tests as a student would.
namespace quiz::testing {

// Sets the page's answer controls as its rule wants them, clicking pictures
// and typing into boxes as a student does.
void AnswerRight(QuizPage& page);

// The whole program with test services, the main window shown; fresh per test.
class QuizFixture {
public:
    QuizFixture();
    ~QuizFixture();

    QuizPage& Page(int poolIndex) const;
    TForm97& Result() const { return main->Result(); }
    TForm98& Registration() const { return main->Registration(); }
    // The one question window now shown, or null.
    QuizPage* ShownPage() const;

    // "Регистрация. Тест", then "Тест" with a group and a surname; the next
    // scripted random value picks the first question.
    // `byInputMethod`: the names come as an input method commits them.
    void Register(const std::string& group = "ТС-41", const std::string& surname = "Иванова",
                  bool byInputMethod = false);

    forms::testing::TestServices services;
    std::unique_ptr<forms::Application> app;
    TForm1* main = nullptr;
};

}  // namespace quiz::testing
