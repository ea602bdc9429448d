#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/services.h"

// Drives windows as a student would, with dialogs, clock, random and shell under the test's control.
namespace forms::testing {

struct Box {
    enum Kind { Information, Plain, Confirm, Ask, Error } kind;
    std::string text;
};

class ScriptedDialogs : public Dialogs {
public:
    void Information(const std::string& text) override { shown.push_back({Box::Information, text}); }
    void Plain(const std::string& text) override { shown.push_back({Box::Plain, text}); }
    bool Confirm(const std::string& text) override;
    bool Ask(const std::string& text) override;
    void Error(const std::string& text) override { shown.push_back({Box::Error, text}); }

    std::vector<Box> shown;
    // Answers for the next confirmation and question boxes; with none left a box is answered No.
    std::deque<bool> answers;

private:
    bool Answer(Box::Kind kind, const std::string& text);
};

class SettableClock : public Clock {
public:
    double Now() override { return now; }
    double now = 46377.5;  // 21.12.2026 12:00
};

class ScriptedRandom : public Random {
public:
    void Randomize() override { ++reseeds; }
    // Takes the next scripted value (modulo the bound); with none left, counts up from 0,
    // so that a draw that refuses some values still ends.
    int Below(int bound) override;
    std::deque<int> values;
    int reseeds = 0;
    std::vector<int> bounds;

private:
    int next_ = 0;
};

class RecordingShell : public Shell {
public:
    void Open(const std::string& file, Form* owner) override { opened.push_back({file, owner}); }
    struct Call {
        std::string file;
        Form* owner;
    };
    std::vector<Call> opened;
};

// Test services with the typed parts kept at hand.
struct TestServices {
    TestServices();
    Services Take();  // hands the services to an Application; the pointers below stay valid
    ScriptedDialogs* dialogs;
    SettableClock* clock;
    ScriptedRandom* random;
    RecordingShell* shell;

private:
    Services services_;
};

template <class C>
C& Get(const Form& form, const std::string& name) {
    C* c = form.FindAs<C>(name);
    if (c == nullptr) throw std::logic_error(form.Name() + " has no " + name);
    return *c;
}

void Type(Edit& edit, const std::string& text);
// Types as an input method does (for Cyrillic, a compose key, a screen keyboard): the box gets
// the focus, then the text arrives as one commit.
void TypeByInputMethod(Edit& edit, const std::string& text);
void Click(Button& button);
void Click(Image& image);
// Two quick clicks with the mouse, as the platform reports them (press, release, double click, release).
void DoubleClick(Button& button);
void Tick(CheckBox& box, bool on = true);
void Select(RadioButton& radio);
void Choose(RadioGroup& group, int index);
// The student clicks into a window of the program (for example back from another one).
void Activate(Form& form);
// The student asks the window to close through its title bar.
void CloseByTitleBar(Form& form);
// The student drags the window to a new place, as a window manager moves it.
void Drag(Form& form, int left, int top);
// Presses Enter with the focus on `target` (or on the window); `repeat` as a held key repeats it.
void PressEnter(Form& form, Control* target = nullptr, bool repeat = false);
// Lets Qt deliver queued events.
void Settle();
// Lets Qt deliver queued events, then gives the program the moment in which its event loop,
// having nothing left to do, would wait for the student: what the layer keeps for that moment
// (a hidden window's buffer given back, the next window made ready) is done.
void Idle();

// Runs `body` once under each locale Qt knows, as Qt's default and the C library's, with the
// locale's name; both are put back afterwards. Returns how many locales it ran.
int ForEveryLocale(const std::function<void(const std::string& name)>& body);

// Drops Qt's warnings (the offscreen platform warns at every raised window).
void SilenceQtMessages();

// The control that holds `control` (a group box), or null when it lies on the window.
Control* ParentOf(const Control& control);
// The student clicks, with the mouse, the first link of the page whose address is `href` exactly
// (as written in the page: "#answer-1", "glossary.html"); the view is scrolled to it first.
// False when the page shown has no such link.
bool ClickLink(WebView& view, const std::string& href);
// The addresses of the page's links, in the order they stand.
std::vector<std::string> Links(const WebView& view);
// How far the page is scrolled down, in pixels; ScrollTo scrolls it there.
int ScrollTop(const WebView& view);
void ScrollTo(WebView& view, int top);
// The height of the whole laid-out page, in pixels.
int PageHeight(const WebView& view);
// The picture's pixels as 0xAARRGGBB, row after row.
std::vector<std::uint32_t> Pixels(const Picture& picture);
// Saves what the window shows as a PNG, for a person to look at; false when it cannot.
bool Screenshot(const Form& form, const std::string& path);

}  // namespace forms::testing
