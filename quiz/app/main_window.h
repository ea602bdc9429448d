#pragma once

#include <optional>
#include <string>

#include "forms/form.h"
#include "quiz/app/quiz_state.h"
#include "records/class_folder.h"

namespace forms {
class Button;
}

namespace quiz {

class TForm97;
class TForm98;

// The main window: title picture, "Теория" and "Регистрация. Тест". It stays open
// behind the test and owns its state; the other windows call its operations.
class TForm1 : public forms::Form {
public:
    explicit TForm1(forms::Application& app);

    void FormCreate() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();
    void Button2Click();

    QuizState& State() { return state_; }
    const QuizState& State() const { return state_; }

    void ShowFirstQuestion(forms::Form& question);
    // Called by a question window once its answer is counted.
    void NextQuestion(forms::Form& answered, int poolIndex);
    // "Выход" of a question window or of the result window.
    void ConfirmExit(forms::Form& leaving);
    void ReplaceWindow(forms::Form& next, forms::Form& replaced);
    bool IsAsked(int poolIndex) const;

    // The registration has been given up: "Регистрация. Тест" works again.
    void EnableRegistration();

    // The account's folder in the administrator's results folder: every finished test goes
    // into its journal. None, as without a setting, keeps the grade on the screen only.
    void SetAccount(std::optional<records::AccountFolder> account) { account_ = std::move(account); }
    // Where "Теория" copies the slide show when its own folder cannot be written (SlideShowToOpen).
    void SetSlideShowCacheFolder(const std::string& folder) { slideShowCache_ = folder; }

    forms::Form& Question(int poolIndex);
    TForm97& Result();
    TForm98& Registration();

private:
    void RecordInJournal();

    QuizState state_;
    forms::Button* button1_ = nullptr;
    std::optional<records::AccountFolder> account_;
    std::string slideShowCache_;
};

inline constexpr char kExitQuestion[] = "Вы уверены, что хотите выйти? Результат теста будет аннулирован.";
inline constexpr char kSlideShow[] = "Trenvik.pps";

}  // namespace quiz
