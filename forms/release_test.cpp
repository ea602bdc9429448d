// A hidden window gives back its drawing buffer, which is made again on the next show:
// nothing a student, a screen reader or a test can see may change on the way.
#include "forms/release.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWidget>
#include <filesystem>
#include <fstream>

#include "forms/form_widget.h"
#include "forms/page_browser.h"
#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;

class Page : public Form {
public:
    explicit Page(Application& app, BorderStyle border) : Form(app, "Page"), border_(border) {}
    void FormCreate() override {
        SetBounds(120, 80, 400, 300);
        SetCaption("Вопрос");
        SetBorderStyle(border_);
        SetSystemMenu(false);
        Add<CheckBox>("CheckBox1").SetCaption("Физический");
        Add<Edit>("Edit1");
        Add<Edit>("Edit2").SetPosition(8, 40);
        Add<Button>("Button1").SetCaption("Ответить");
    }

private:
    BorderStyle border_;
};

struct Seen {
    int left, top, width, height;
    std::string edit1, edit2;
    bool ticked;
    QWidget* focus;
    Qt::WindowFlags flags;
    QString title, accessibleName;
    QAccessible::Role role;

    static Seen Of(const Form& form) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(form.Widget());
        return {form.Left(),
                form.Top(),
                form.Width(),
                form.Height(),
                ft::Get<Edit>(form, "Edit1").Text(),
                ft::Get<Edit>(form, "Edit2").Text(),
                ft::Get<CheckBox>(form, "CheckBox1").Checked(),
                QApplication::focusWidget(),
                form.Widget()->windowFlags(),
                form.Widget()->windowTitle(),
                a != nullptr ? a->text(QAccessible::Name) : QString(),
                a != nullptr ? a->role() : QAccessible::NoRole};
    }
    void ExpectSame(const Seen& o) const {
        EXPECT_EQ(left, o.left);
        EXPECT_EQ(top, o.top);
        EXPECT_EQ(width, o.width);
        EXPECT_EQ(height, o.height);
        EXPECT_EQ(edit1, o.edit1);
        EXPECT_EQ(edit2, o.edit2);
        EXPECT_EQ(ticked, o.ticked);
        EXPECT_EQ(focus, o.focus);
        EXPECT_EQ(flags, o.flags);
        EXPECT_EQ(title, o.title);
        EXPECT_EQ(accessibleName, o.accessibleName);
        EXPECT_EQ(role, o.role);
    }
};

class Release : public ::testing::TestWithParam<BorderStyle> {
protected:
    ft::TestServices services;
    std::unique_ptr<Application> app = std::make_unique<Application>(services.Take());
};

TEST_P(Release, AReleasedWindowComesBackWithItsPlaceValuesAndFocus) {
    auto& main = app->CreateForm<Form>("Main");
    auto& page = app->CreateForm<Page>(GetParam());
    main.Show();
    page.Show();
    ft::Settle();
    ft::Tick(ft::Get<CheckBox>(page, "CheckBox1"));
    ft::Type(ft::Get<Edit>(page, "Edit1"), "канальный");
    ft::Type(ft::Get<Edit>(page, "Edit2"), "кадр");
    ft::Get<Edit>(page, "Edit2").SetFocus();
    ft::Drag(page, 300, 200);
    ft::Settle();
    const Seen before = Seen::Of(page);
    ASSERT_EQ(before.focus, ft::Get<Edit>(page, "Edit2").Widget());
    ASSERT_EQ(before.left, 300);

    // Hidden as the programs hide a window: another one is shown in its place. The buffer goes
    // once the event loop is idle, not in the step that hid the window.
    page.Hide();
    main.Show();
    ft::Settle();
    EXPECT_TRUE(detail::HoldsBuffer(*page.Widget())) << "the buffer went in the step that hid the window";
    ft::Idle();
    EXPECT_FALSE(detail::HoldsBuffer(*page.Widget())) << "a hidden window keeps its drawing buffer";
    EXPECT_EQ(page.Left(), 300);
    EXPECT_EQ(ft::Get<Edit>(page, "Edit2").Text(), "кадр");

    main.Hide();
    page.Show();
    ft::Settle();
    EXPECT_TRUE(detail::HoldsBuffer(*page.Widget()));
    EXPECT_TRUE(page.TakesInput());
    Seen::Of(page).ExpectSame(before);
    // What the screen got is the whole window, painted anew.
    QWidget& widget = *page.Widget();
    const QImage onScreen =
        widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage drawn = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen.size(), drawn.size());
    EXPECT_TRUE(onScreen == drawn) << "the buffer made again does not hold the whole window";

    // Released and made again a second time, the same.
    page.Hide();
    main.Show();
    ft::Idle();
    main.Hide();
    page.Show();
    ft::Settle();
    Seen::Of(page).ExpectSame(before);
}

std::string BorderName(const ::testing::TestParamInfo<BorderStyle>& info) {
    static const char* const names[] = {"Sizeable", "Single", "Dialog"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Borders, Release,
                         ::testing::Values(BorderStyle::Sizeable, BorderStyle::Single, BorderStyle::Dialog),
                         BorderName);

// A theory page lets go of its laid-out text when its window hides, and comes back where
// the student had scrolled.
TEST(ReleaseView, AHiddenPageComesBackScrolledAsItWas) {
    ft::TestServices services;
    Application app(services.Take());
    const auto dir = std::filesystem::temp_directory_path() / ("release_view_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string page = (dir / "1-1.html").string();
    QImage figure(300, 200, QImage::Format_RGB32);
    figure.fill(QColor(30, 90, 160));
    ASSERT_TRUE(figure.save(QString::fromStdString((dir / "img_figure.png").string())));
    {
        std::ofstream html(page);
        html << "<html><head><title>Стеки протоколов</title></head><body>";
        html << "<p><img src=\"img_figure.png\" width=\"300\" height=\"200\"></p>";
        for (int i = 0; i < 300; ++i) html << "<p>Абзац " << i << ": уровень, кадр, пакет.</p>";
        html << "</body></html>";
    }
    auto& main = app.CreateForm<Form>("Main");
    auto& theory = app.CreateForm<Form>("Theory");
    theory.SetClientSize(400, 300);
    auto& view = theory.Add<WebView>("WebBrowser1");
    view.SetBounds(0, 0, 400, 300);
    view.Navigate(page);
    main.Show();
    theory.Show();
    ft::Settle();
    auto* browser = view.Widget()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    browser->verticalScrollBar()->setValue(1234);
    const int scrolled = browser->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const std::string text = view.PlainText();
    const QString name = browser->accessibleName();

    const std::size_t figures = detail::DecodedFigures();
    EXPECT_GE(figures, 1u);
    theory.Hide();
    EXPECT_TRUE(browser->document()->isEmpty()) << "a hidden page keeps its laid-out text";
    EXPECT_EQ(detail::DecodedFigures(), figures - 1) << "a hidden page's figure stays decoded";
    theory.Show();
    ft::Settle();
    EXPECT_EQ(browser->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(view.PlainText(), text);
    EXPECT_EQ(view.Location(), page);
    EXPECT_EQ(browser->accessibleName(), name);

    // Asked about while hidden, the view answers from the page as it was.
    theory.Hide();
    EXPECT_EQ(view.PlainText(), text);
    std::filesystem::remove_all(dir);
}

TEST(ReleaseBuffer, KeepsAWindowThatIsShownOrHasABoxShownOverIt) {
    ft::TestServices services;
    Application app(services.Take());
    auto& main = app.CreateForm<Form>("Main");
    main.Show();
    ft::Settle();
    auto& widget = dynamic_cast<FormWidget&>(*main.Widget());
    detail::ReleaseNative(widget);
    EXPECT_TRUE(detail::HoldsBuffer(*main.Widget()));

    QMessageBox box(QMessageBox::Information, "", "Сообщение", QMessageBox::Ok, main.Widget());
    box.show();
    main.Widget()->hide();
    detail::ReleaseNative(widget);
    EXPECT_TRUE(detail::HoldsBuffer(*main.Widget()));
    box.hide();
    detail::ReleaseNative(widget);
    EXPECT_FALSE(detail::HoldsBuffer(*main.Widget()));
}

// The programs hide a window and then show another (the course), or the other way round (the
// quiz): the hidden window's buffer goes at the latest when the next one is exposed, before it
// is painted, so two windows' buffers are never held at once.
TEST(ReleaseBuffer, GoesWhenTheNextWindowIsExposed) {
    ft::TestServices services;
    Application app(services.Take());
    auto& main = app.CreateForm<Form>("Main");
    auto& page = app.CreateForm<Form>("Page");
    auto& next = app.CreateForm<Form>("Next");
    main.Show();
    page.Show();
    ft::Settle();
    ASSERT_TRUE(detail::HoldsBuffer(*page.Widget()));
    page.Hide();
    next.Show();
    ft::Settle();
    EXPECT_FALSE(detail::HoldsBuffer(*page.Widget()));
    EXPECT_TRUE(detail::HoldsBuffer(*next.Widget()));
    // Shown again before the moment came, a window keeps its buffer.
    next.Hide();
    next.Show();
    ft::Idle();
    EXPECT_TRUE(detail::HoldsBuffer(*next.Widget()));
}

}  // namespace
}  // namespace forms
