/*
 * Takes the student's group and surname and, once both are filled in, starts a test. Button1Click
 * passes the texts to the result window, resets the counters in the main window's state, draws the
 * first question and has the main window show it. The window keeps no test data itself, just a
 * reference to the main window, which therefore has to outlive it.
 */
#include "quiz/app/registration_window.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "quiz/app/draw.h"
#include "quiz/app/frame.h"
#include "quiz/app/main_window.h"
#include "quiz/app/result_window.h"

namespace quiz {

// Each round takes one byte and the continuation bytes after it, so a character is never split:
// "Жа" with a count of 1 gives the two bytes of "Ж". A shorter text comes back whole.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t chars = 0; end < text.size() && chars < count; ++chars) {
        ++end;
        // Continuation bytes belong to the character before.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

bool IsBlank(const std::string& text) {
    // An empty text gives npos as well, so it needs no test of its own.
    return text.find_first_not_of(' ') == std::string::npos;
}

TForm98::TForm98(forms::Application& app, TForm1& main) : forms::Form(app, "TForm98"), main_(main) {
    CreateOnDemand();
}

void TForm98::FormCreate() {
    SetUpQuizWindow(*this, forms::BorderStyle::Single, false, kBackground);
    SetCaption("Регистрация");

    auto& group = AddLabel(*this, "Label1", 104, 112, "Группа:", 16, true);
    auto& edit1 = Add<forms::Edit>("Edit1");
    edit1.SetBounds(168, 112, 129, 21);
    group.SetBuddy(edit1);

    auto& surname = AddLabel(*this, "Label2", 83, 168, "Фамилия:", 16, true);
    auto& edit2 = Add<forms::Edit>("Edit2");
    edit2.SetBounds(168, 168, 129, 21);
    surname.SetBuddy(edit2);

    auto& test = Add<forms::Button>("Button1");
    test.SetBounds(168, 264, 75, 25);
    test.SetCaption("Тест");
    test.SetAccessibleName("Тест");
    test.SetDefault(true);
    test.OnClick = [this] { Button1Click(); };
}

// Runs on every activation, so whatever was typed is lost when the student leaves for another
// window and returns.
void TForm98::FormActivate() {
    FindAs<forms::Edit>("Edit1")->SetText("");
    FindAs<forms::Edit>("Edit2")->SetText("");
}

void TForm98::FormClose(forms::CloseAction& /*action*/) {
    // No close button, but the keyboard can still ask: that gives the registration up.
    main_.EnableRegistration();
}

void TForm98::Button1Click() {
    const std::string group = FirstCharacters(FindAs<forms::Edit>("Edit1")->Text(), 255);
    const std::string surname = FirstCharacters(FindAs<forms::Edit>("Edit2")->Text(), 255);
    // One blank text is enough to refuse. Returning here leaves the boxes, the counters and the
    // result window as they were.
    if (IsBlank(group) || IsBlank(surname)) {
        App().dialogs().Plain(kRegistrationRefused);
        return;
    }
    TForm97& result = main_.Result();
    result.SetStudent(group, surname);

    QuizState& state = main_.State();
    // Reset only after acceptance, so the counts of the last test survive a refused registration.
    state.CorrectCount = 0;
    state.AskedCount = 0;
    const int first = DrawFirst(App().random());
    main_.ShowFirstQuestion(main_.Question(first));
    StartAskedList(state, first);
}

}  // namespace quiz
