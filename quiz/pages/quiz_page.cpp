#include "quiz/pages/quiz_page.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "forms/controls.h"
#include "forms/picture.h"
#include "quiz/app/frame.h"
#include "quiz/app/main_window.h"
#include "records/journal.h"

namespace quiz {
namespace {

constexpr int kMargin = 16;       // left edge of the question and of the answer area
constexpr int kAreaWidth = 505;   // width of the question label and of the answer box
constexpr int kAreaBottom = 336;  // the answer area ends a little above the footer at 344
constexpr int kGap = 8;           // between the question and the answer area
constexpr int kLineStep = 24;     // question lines broken by hand
constexpr int kOptionHeight = 17;
constexpr int kFirstOption = 24;   // below the box's top edge, clear of its caption
constexpr int kContinuation = 17;  // a caption's second line, below the caption
constexpr int kBoxMinHeight = 193, kBoxMaxHeight = 286;
constexpr int kGroupMinHeight = 97, kGroupMaxHeight = 265, kItemStep = 28;
constexpr int kIndent = 19;  // a continuation starts under the caption's text, past the indicator
constexpr int kBorder = 2;   // the group box's frame, inside its width
// The captions were broken by hand for "MS Sans Serif", narrower than the faces that stand
// in for it here at the same size. A window whose captions would not fit at the window
// font's 11 pixels takes 10 for its options: there the stand-in is about as wide.
constexpr int kNarrowOptionPixels = 10;
constexpr char kOptionsCaption[] = "Варианты ответа:";

forms::Font QuestionFont(int pixels) {
    return {.pixels = pixels, .bold = true, .color = forms::colors::Navy};
}

struct ChoicePlaces {
    int boxTop = 0, boxHeight = 0;
    std::vector<int> tops;
};

// Options as far apart as the room allows, within the spacing of the kind;
// `blocks` are the heights of the options, a continuation line included.
ChoicePlaces PlaceChoices(int questionBottom, const std::vector<int>& blocks,
                          std::initializer_list<int> steps) {
    ChoicePlaces places;
    places.boxTop = std::max(48, questionBottom + kGap);
    const int room = kAreaBottom - places.boxTop;
    for (int step : steps) {
        places.tops.clear();
        int top = kFirstOption;
        for (int block : blocks) {
            places.tops.push_back(top);
            top += std::max(step, block + kGap);
        }
        const int height = places.tops.back() + blocks.back() + 10;
        places.boxHeight = std::min(room, std::max(height, kBoxMinHeight));
        if (height <= std::min(room, kBoxMaxHeight)) break;
    }
    return places;
}

// A caption the table gives on one line wraps only when it does not fit at all, at the
// last blank that fits; the words after it go on in the line below.
std::string FitCaption(const forms::Control& option,
                       const std::function<void(const std::string&)>& setCaption, const std::string& caption,
                       int width) {
    setCaption(caption);
    if (option.PreferredWidth() <= width) return "";
    for (std::size_t cut = caption.rfind(' '); cut != std::string::npos && cut > 0;
         cut = caption.rfind(' ', cut - 1)) {
        setCaption(caption.substr(0, cut));
        if (option.PreferredWidth() <= width) return caption.substr(cut + 1);
    }
    setCaption(caption);
    return "";
}

}  // namespace

std::string QuestionText(const PoolRow& row) {
    std::string text;
    for (const Line& line : row.question) {
        if (!text.empty()) {
            // "ко-" + "торый": a word broken by hand is one word to a screen reader.
            if (text.size() >= 2 && text.back() == '-' && text[text.size() - 2] != ' ')
                text.pop_back();
            else
                text += ' ';
        }
        text += line.text;
    }
    return text;
}

QuizPage::QuizPage(forms::Application& app, const PoolRow& row, TForm1& main)
    : forms::Form(app, row.window), row_(row), main_(main) {
    CreateOnDemand();
}

std::string QuizPage::NextLabelName() {
    return "Label" + std::to_string(++labels_);
}

void QuizPage::FormCreate() {
    SetUpQuizWindow(*this,
                    row_.frame == Frame::Dialog ? forms::BorderStyle::Dialog : forms::BorderStyle::Single,
                    false, kBackground);
    const int questionBottom = AddQuestion();
    // Created in the order a student tabs through them: pictures first, as edit
    // boxes may lie over them.
    AddPictures();
    switch (row_.kind) {
        case Kind::RadioChoice:
        case Kind::CheckChoice:
        case Kind::PictureChoice:
            AddChoices(questionBottom);
            break;
        case Kind::GroupChoice:
            AddRadioGroup(questionBottom);
            break;
        case Kind::TextEntry:
            AddEdits();
            break;
    }
    AddFooter();
}

int QuizPage::AddQuestion() {
    int bottom = 0;
    const bool wraps = row_.question.size() == 1 && row_.question.front().top < 0;
    for (std::size_t i = 0; i < row_.question.size(); ++i) {
        const Line& line = row_.question[i];
        auto& label = Add<forms::Label>(NextLabelName());
        label.SetTransparent(true);
        label.SetFont(QuestionFont(line.pixels));
        const int top = line.top >= 0 ? line.top : kMargin + kLineStep * static_cast<int>(i);
        label.SetPosition(kMargin, top);
        if (wraps) {
            label.SetWidth(kAreaWidth);
            label.SetWordWrap(true);
        }
        // The label takes the height of its text; the answers go below it.
        label.SetCaption(line.text);
        bottom = std::max(bottom, label.Top() + label.Height());
    }
    return bottom;
}

void QuizPage::AddChoices(int questionBottom) {
    auto& box = Add<forms::GroupBox>("GroupBox1");
    box.SetCaption(kOptionsCaption);
    box.SetAccessibleName(kOptionsCaption);
    box.SetColor(forms::colors::White);
    const bool placed = row_.groupBox.width > 0;
    const int boxLeft = placed ? row_.groupBox.left : kMargin;
    const int boxWidth = placed ? row_.groupBox.width : kAreaWidth;
    // An option reaches the box's inner edge.
    const int optionWidth = boxWidth - kMargin - kBorder;

    const bool radio = row_.kind != Kind::CheckChoice;
    const bool pictures = row_.kind == Kind::PictureChoice;
    std::vector<forms::Control*> options;
    std::vector<std::function<void(const std::string&)>> setCaptions;
    bool tooWide = false;
    for (const Choice& choice : row_.choices) {
        if (radio) {
            auto& button = Add<forms::RadioButton>("RadioButton" + std::to_string(choice.number), &box);
            radios_.push_back(&button);
            options.push_back(&button);
            setCaptions.emplace_back([&button](const std::string& c) { button.SetCaption(c); });
        } else {
            auto& check = Add<forms::CheckBox>("CheckBox" + std::to_string(choice.number), &box);
            checks_.push_back(&check);
            options.push_back(&check);
            setCaptions.emplace_back([&check](const std::string& c) { check.SetCaption(c); });
        }
        setCaptions.back()(choice.caption);
        tooWide = tooWide || options.back()->PreferredWidth() > optionWidth;
    }
    const forms::Font optionFont{.pixels = kNarrowOptionPixels};
    if (tooWide)
        for (forms::Control* option : options) option->SetFont(optionFont);

    std::vector<forms::Label*> continuations;
    std::vector<int> blocks;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const Choice& choice = row_.choices[i];
        forms::Control* option = options[i];
        // A caption the table breaks keeps its break; one it gives whole wraps only if it must.
        const std::string tail = choice.continuation.empty()
                                     ? FitCaption(*option, setCaptions[i], choice.caption, optionWidth)
                                     : "";
        const std::string& rest = tail.empty() ? choice.continuation : tail;
        forms::Label* continuation = nullptr;
        if (!rest.empty()) {
            continuation = &Add<forms::Label>(NextLabelName(), &box);
            if (tooWide) continuation->SetFont(optionFont);
            continuation->SetWidth(optionWidth - kIndent);
            continuation->SetWordWrap(true);
            continuation->SetCaption(rest);
        }
        const std::string spoken =
            choice.continuation.empty() ? choice.caption : choice.caption + " " + choice.continuation;
        option->SetAccessibleName(pictures ? "Вариант " + std::to_string(choice.number) : spoken);
        continuations.push_back(continuation);
        blocks.push_back(continuation ? kContinuation + continuation->Height() : kOptionHeight);
    }

    ChoicePlaces places;
    if (placed) {
        places.boxTop = row_.groupBox.top;
        places.boxHeight = row_.groupBox.height;
        for (const Choice& choice : row_.choices) places.tops.push_back(choice.top);
    } else {
        places = PlaceChoices(
            questionBottom, blocks,
            radio ? std::initializer_list<int>{48, 44, 40} : std::initializer_list<int>{40, 36, 32, 28, 24});
    }
    box.SetBounds(boxLeft, places.boxTop, boxWidth, places.boxHeight);

    for (std::size_t i = 0; i < options.size(); ++i) {
        const int top = row_.choices[i].top >= 0 ? row_.choices[i].top : places.tops[i];
        // A bare indicator, 17 x 17 as the table gives it, beside its picture at 32.
        options[i]->SetBounds(kMargin, top, pictures ? kOptionHeight : optionWidth, kOptionHeight);
        if (pictures) static_cast<forms::RadioButton*>(options[i])->FillWithIndicator();
        if (continuations[i]) continuations[i]->SetPosition(kMargin + kIndent, top + kContinuation);
    }

    if (pictures) {
        for (const Choice& choice : row_.choices) {
            auto& image = Add<forms::Image>("Image" + std::to_string(choice.number + 1), &box);
            const Rect& r = choice.pictureRect;
            image.SetBounds(r.left, r.top, r.width, r.height);
            image.SetPicture(forms::Picture::Embedded(choice.picture));
            image.OnClick = [this, number = choice.number] { PictureClick(number); };
        }
    }
}

void QuizPage::AddRadioGroup(int questionBottom) {
    auto& group = Add<forms::RadioGroup>("RadioGroup1");
    group.SetCaption(kOptionsCaption);
    group.SetAccessibleName(kOptionsCaption);
    group.SetColor(forms::colors::White);
    group.SetItems(row_.items);
    const int top = std::max(56, questionBottom + kGap);
    const int height =
        std::clamp(24 + kItemStep * static_cast<int>(row_.items.size()), kGroupMinHeight, kGroupMaxHeight);
    group.SetBounds(kMargin, top, kAreaWidth, std::min(height, kAreaBottom - top));
    group_ = &group;
}

void QuizPage::AddEdits() {
    const std::string question = QuestionText(row_);
    for (const EditBox& box : row_.edits) {
        auto& edit = Add<forms::Edit>("Edit" + std::to_string(box.number));
        edit.SetBounds(box.rect.left, box.rect.top, box.rect.width, box.rect.height);
        edit.SetAccessibleName(
            row_.edits.size() == 1 ? question : question + " Поле " + std::to_string(box.number) + ".");
        edits_.push_back(&edit);
    }
}

void QuizPage::AddPictures() {
    for (const Picture& picture : row_.pictures) {
        auto& image = Add<forms::Image>("Image" + std::to_string(picture.number));
        image.SetBounds(picture.rect.left, picture.rect.top, picture.rect.width, picture.rect.height);
        image.SetPicture(forms::Picture::Embedded(picture.resource));
    }
}

void QuizPage::AddFooter() {
    auto& answer = Add<forms::Button>("Button1");
    answer.SetBounds(16, 344, 75, 25);
    answer.SetCaption("Ответить");
    answer.SetAccessibleName("Ответить");
    answer.SetDefault(true);
    answer.OnClick = [this] { Button1Click(); };

    auto& exit = Add<forms::Button>("Button2");
    exit.SetBounds(16, 376, 75, 25);
    exit.SetCaption("Выход");
    exit.SetAccessibleName("Выход");
    exit.OnClick = [this] { Button2Click(); };

    struct Cell {
        const char* name;
        int left, width;
        const char* caption;
        forms::Font font;
    };
    const Cell cells[] = {
        {"Label4", 160, 288, "Количество правильных ответов:", QuestionFont(16)},
        {"Label1", 448, 21, "00", {.pixels = 16, .bold = true}},
        {"Label2", 470, 17, "из", {.pixels = 16}},
        {"Label3", 489, 21, "00", {.pixels = 16, .bold = true}},
    };
    for (const Cell& cell : cells) {
        auto& label = Add<forms::Label>(cell.name);
        label.SetAutoSize(false);
        label.SetTransparent(true);
        label.SetFont(cell.font);
        label.SetBounds(cell.left, 344, cell.width, 20);
        label.SetCaption(cell.caption);
    }
}

void QuizPage::FormActivate() {
    const QuizState& state = main_.State();
    FindAs<forms::Label>("Label1")->SetCaption(std::to_string(state.CorrectCount));
    FindAs<forms::Label>("Label3")->SetCaption(std::to_string(state.AskedCount));
    ResetAnswers();
}

void QuizPage::ResetAnswers() {
    for (auto* radio : radios_) radio->SetChecked(false);
    for (auto* check : checks_) check->SetChecked(false);
    for (auto* edit : edits_) edit->SetText("");
    if (group_) group_->SetItemIndex(-1);
}

Answer QuizPage::ReadAnswer() const {
    Answer answer;
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (radios_[i]->Checked()) answer.selected = row_.choices[i].number;
    for (std::size_t i = 0; i < checks_.size(); ++i)
        if (checks_[i]->Checked()) answer.ticked.insert(row_.choices[i].number);
    for (std::size_t i = 0; i < edits_.size(); ++i) answer.texts[row_.edits[i].number] = edits_[i]->Text();
    if (group_) answer.itemIndex = group_->ItemIndex();
    return answer;
}

std::string QuizPage::GivenAnswer(const Answer& answer) const {
    switch (row_.kind) {
        case Kind::RadioChoice:
        case Kind::PictureChoice:
            return answer.selected > 0 ? std::to_string(answer.selected) : "";
        case Kind::GroupChoice:
            return answer.itemIndex >= 0 ? std::to_string(answer.itemIndex + 1) : "";
        case Kind::CheckChoice:
            return records::ChoiceAnswer({answer.ticked.begin(), answer.ticked.end()});
        case Kind::TextEntry:
            break;
    }
    // Several boxes in the order of their numbers, joined by ',' (which a typed text cannot hold
    // unescaped).
    std::string joined;
    for (const auto& [number, text] : answer.texts)
        joined += (joined.empty() ? "" : ",") + records::TypedAnswer(text);
    return joined;
}

void QuizPage::Button1Click() {
    QuizState& state = main_.State();
    const Answer answer = ReadAnswer();
    const bool right = IsCorrect(row_, answer);
    if (right) ++state.CorrectCount;
    state.Answers.push_back({row_.window, right, GivenAnswer(answer)});
    ++state.AskedCount;
    main_.NextQuestion(*this, row_.index);
}

void QuizPage::Button2Click() {
    main_.ConfirmExit(*this);
}

void QuizPage::FormClose(forms::CloseAction& action) {
    // A close request means "Выход": the same question, and only Yes leaves.
    action = forms::CloseAction::None;
    main_.ConfirmExit(*this);
}

void QuizPage::PictureClick(int radioNumber) {
    for (std::size_t i = 0; i < radios_.size(); ++i)
        if (row_.choices[i].number == radioNumber) radios_[i]->SetChecked(true);
}

}  // namespace quiz
