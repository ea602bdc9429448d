/*
 * Answers a question window through its controls, which it finds by names built from the pool row,
 * and starts the whole program for a test. The fixture builds the windows and shows the main one;
 * Register goes from there through the registration window, after which ShownPage finds the
 * visible question and AnswerRight can fill it in.
 */
#include "quiz/testing/answers.h"

#include "quiz/app/windows.h"

namespace quiz::testing {

namespace ft = forms::testing;

void AnswerRight(QuizPage& page) {
    const PoolRow& row = page.Row();
    switch (row.kind) {
        case Kind::RadioChoice:
            ft::Select(ft::Get<forms::RadioButton>(page, "RadioButton" + std::to_string(row.correct)));
            break;
        case Kind::PictureChoice:
            // Picture names run one higher than the index: correct 0 clicks Image1, while a radio
            // choice of 0 selects RadioButton0.
            ft::Click(ft::Get<forms::Image>(page, "Image" + std::to_string(row.correct + 1)));
            break;
        case Kind::GroupChoice:
            ft::Choose(ft::Get<forms::RadioGroup>(page, "RadioGroup1"), row.correct);
            break;
        case Kind::CheckChoice:
            for (int box : row.ticked)
                ft::Tick(ft::Get<forms::CheckBox>(page, "CheckBox" + std::to_string(box)));
            break;
        case Kind::TextEntry:
            for (const EditBox& edit : row.edits)
                ft::Type(ft::Get<forms::Edit>(page, "Edit" + std::to_string(edit.number)),
                         edit.accepted.front());
            break;
    }
}

// The header declares services before app, so it exists when Take() runs here and is destroyed
// after the application.
QuizFixture::QuizFixture() : app(std::make_unique<forms::Application>(services.Take())) {
    main = &CreateWindows(*app);
    main->Show();
}

QuizFixture::~QuizFixture() = default;

QuizPage& QuizFixture::Page(int poolIndex) const {
    return dynamic_cast<QuizPage&>(main->Question(poolIndex));
}

QuizPage* QuizFixture::ShownPage() const {
    QuizPage* shown = nullptr;
    for (const auto& form : app->Forms()) {
        auto* page = dynamic_cast<QuizPage*>(form.get());
        if (page != nullptr && page->Visible()) {
            // Throwing stops a test from silently going on with whichever visible page comes last
            // in the list.
            if (shown != nullptr) throw std::logic_error("two question windows at once");
            shown = page;
        }
    }
    return shown;
}

void QuizFixture::Register(const std::string& group, const std::string& surname, bool byInputMethod) {
    ft::Click(ft::Get<forms::Button>(*main, "Button1"));
    TForm98& registration = Registration();
    auto type = byInputMethod ? &ft::TypeByInputMethod : &ft::Type;
    type(ft::Get<forms::Edit>(registration, "Edit1"), group);
    type(ft::Get<forms::Edit>(registration, "Edit2"), surname);
    ft::Click(ft::Get<forms::Button>(registration, "Button1"));
}

}  // namespace quiz::testing
