#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/types.h"

class QWidget;
class QPushButton;
class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QButtonGroup;
class QPlainTextEdit;
class QUrl;

namespace forms {

class Form;
class Picture;
namespace detail {
class PageBrowser;
}

// A control: owned by its window, placed in its parent (the window or a group box).
class Control {
public:
    Control(Form& owner, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Form& Owner() const { return owner_; }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetPosition(int left, int top);
    void SetSize(int width, int height);
    void SetWidth(int width);
    void SetHeight(int height);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // A font of the control's own; without one it takes its window's font.
    void SetFont(const Font& font);
    // The name a screen reader announces.
    void SetAccessibleName(const std::string& name);
    std::string AccessibleName() const;
    void SetFocus();
    // The size the control asks for to show its text whole, in the font it has.
    int PreferredWidth() const;
    int PreferredHeight() const;
    // Takes the size its content asks for in the current font (the height only, unless the
    // control sizes itself whole), unless a size was set. On a hidden window the work waits
    // until the size is asked for or the window is shown: laying out text is what makes a
    // program of many windows slow to start.
    void Refit();
    // Does the fitting that Refit left for later.
    void Realize() const;
    // Its window has been hidden: let go of what can be made again from what the control
    // keeps (a view's laid-out page and its pictures). Restore makes it again, as it was,
    // before the window is next shown or the control is next asked about it. True when
    // something was let go.
    virtual bool Release() { return false; }
    virtual void Restore() {}

    QWidget* Widget() const { return widget_; }

protected:
    void Init(QWidget* widget, bool autoHeight = false);
    // The fitting itself.
    virtual void Fit();

private:
    Form& owner_;
    std::string name_;
    QWidget* widget_ = nullptr;
    bool autoHeight_ = false;
    mutable bool pending_ = false;
};

class Button : public Control {
public:
    Button(Form& owner, QWidget* parent, std::string name);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Enter anywhere on the window presses the default button.
    void SetDefault(bool on);
    bool IsDefault() const { return default_; }
    void Click();
    std::function<void()> OnClick;

private:
    QPushButton* button_;
    bool default_ = false;
};

class Label : public Control {
public:
    Label(Form& owner, QWidget* parent, std::string name);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Sizes itself to its text (the default) unless word wrap is on.
    void SetAutoSize(bool on);
    void SetWordWrap(bool on);
    // Centres the text in the label's width (a title across the window).
    void SetCentered(bool on);
    void SetTransparent(bool on);
    void SetColor(Color background);
    // The label is the visible name of `buddy` for the keyboard and screen readers.
    void SetBuddy(Control& buddy);

protected:
    void Fit() override;

private:
    QLabel* label_;
    std::string caption_;
    bool autoSize_ = true;
};

class Edit : public Control {
public:
    Edit(Form& owner, QWidget* parent, std::string name);
    void SetText(const std::string& text);
    std::string Text() const;
    void SetMaxLength(int length);
    // Only characters that Windows-1251 holds, and no control characters, can be typed.
    void RestrictToCp1251();

private:
    QLineEdit* edit_;
};

class CheckBox : public Control {
public:
    CheckBox(Form& owner, QWidget* parent, std::string name);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetChecked(bool on);
    bool Checked() const;

private:
    QCheckBox* box_;
};

// Exclusive among the radio buttons of the same parent.
class RadioButton : public Control {
public:
    RadioButton(Form& owner, QWidget* parent, std::string name);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    // Selecting one clears its siblings; clearing leaves every sibling clear.
    void SetChecked(bool on);
    bool Checked() const;
    // For a button without a caption: the indicator fills the control's bounds, so that
    // a click anywhere in them selects it and a screen reader finds it there.
    void FillWithIndicator();

private:
    QRadioButton* radio_;
};

class GroupBox : public Control {
public:
    GroupBox(Form& owner, QWidget* parent, std::string name);
    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetColor(Color background);

private:
    QGroupBox* box_;
};

// A group box of radio items laid out in one column, evenly over its height.
class RadioGroup : public Control {
public:
    RadioGroup(Form& owner, QWidget* parent, std::string name);
    ~RadioGroup() override;
    void SetCaption(const std::string& caption);
    void SetItems(const std::vector<std::string>& items);
    int ItemCount() const;
    std::string Item(int index) const;
    // -1: no item chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void SetColor(Color background);

private:
    void Layout();
    QGroupBox* box_;
    std::unique_ptr<QButtonGroup> group_;
    std::vector<QRadioButton*> radios_;
};

// Lines of single-byte Windows-1251 text.
class Memo : public Control {
public:
    Memo(Form& owner, QWidget* parent, std::string name);
    void Add(const std::string& line);
    void Set(int index, const std::string& line);
    const std::string& Line(int index) const;
    int Count() const { return static_cast<int>(lines_.size()); }
    void Clear();
    // Writes the lines with CR LF between them and none after the last. The file is
    // complete or untouched (see SaveFileAtomically). Throws InOutError.
    void SaveToFile(const std::string& path) const;

private:
    void Refresh();
    QPlainTextEdit* view_;
    std::vector<std::string> lines_;
};

class Image : public Control {
public:
    Image(Form& owner, QWidget* parent, std::string name);
    void SetPicture(std::shared_ptr<const Picture> picture);
    const Picture* GetPicture() const { return picture_.get(); }
    void Click();
    std::function<void()> OnClick;

private:
    std::shared_ptr<const Picture> picture_;
};

// Shows a local HTML file given by its full path.
class WebView : public Control {
public:
    WebView(Form& owner, QWidget* parent, std::string name);
    void Navigate(const std::string& path);
    // The pages the view turns between: each is laid out once and kept, and the next one not
    // yet met is laid out while the event loop is idle. Other pages are read at each visit.
    void KeepPages(std::vector<std::string> paths);
    const std::string& Location() const { return location_; }
    // True when the last navigation found no readable file and shows the error page.
    bool ShowsError() const { return error_; }
    std::string PlainText() const;
    // How many pixels the page is wider than the view (0 when it fits without scrolling sideways).
    int Overflow() const;

    bool Release() override;
    void Restore() override;

private:
    detail::PageBrowser* Kept(const std::string& path);
    detail::PageBrowser* Loose();
    void Follow(const QUrl& link);
    void QueueLayout();
    void LayOutNext();
    void Present(detail::PageBrowser* page);

    QWidget* pane_;
    detail::PageBrowser* browser_ = nullptr;  // the one shown
    std::vector<std::string> keep_;
    std::map<std::string, detail::PageBrowser*> kept_;
    detail::PageBrowser* loose_ = nullptr;  // a page not kept, or the error page
    bool idleQueued_ = false;
    std::string location_;
    bool error_ = false;
    // Where the student had scrolled when the page was let go.
    bool released_ = false;
    int scrollX_ = 0, scrollY_ = 0;
};

}  // namespace forms
