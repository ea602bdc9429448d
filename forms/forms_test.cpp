#include <gtest/gtest.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "forms/control_util.h"
#include "forms/lazy_icon.h"
#include "forms/picture.h"
#include "forms/press_rule.h"
#include "forms/runtime.h"
#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;

class CountingForm : public Form {
public:
    using Form::Form;
    void FormActivate() override { ++activations; }
    int activations = 0;
};

class ButtonForm : public Form {
public:
    using Form::Form;
    void FormCreate() override {
        auto& b = Add<Button>("Button1");
        b.OnClick = [this] {
            ++clicks;
            if (throwOnClick) throw std::runtime_error("сбой");
        };
        b.SetDefault(true);
        Add<Edit>("Edit1");
    }
    int clicks = 0;
    bool throwOnClick = false;
};

class FormsTest : public ::testing::Test {
protected:
    ft::TestServices services;
    std::unique_ptr<Application> app = std::make_unique<Application>(services.Take());
};

TEST_F(FormsTest, ActivationFollowsTheProgramsActiveWindow) {
    auto& main = app->CreateForm<CountingForm>("Main");
    auto& other = app->CreateForm<CountingForm>("Other");
    main.Show();
    EXPECT_EQ(main.activations, 1);
    other.Show();
    EXPECT_EQ(other.activations, 1);

    // A box over the window, closed again, hands activation back to the same window: no new activation.
    ft::Activate(other);
    EXPECT_EQ(other.activations, 1);

    // The student clicks the main window and back.
    ft::Activate(main);
    ft::Activate(other);
    EXPECT_EQ(main.activations, 2);
    EXPECT_EQ(other.activations, 2);

    // Hidden and shown again, a window activates anew.
    other.Hide();
    other.Show();
    EXPECT_EQ(other.activations, 3);
}

TEST_F(FormsTest, HiddenWindowIsNotActivatedByStrayEvents) {
    auto& main = app->CreateForm<CountingForm>("Main");
    ft::Activate(main);
    EXPECT_EQ(main.activations, 0);
}

TEST_F(FormsTest, ExceptionInHandlerShowsErrorBoxAndProgramGoesOn) {
    auto& form = app->CreateForm<ButtonForm>("Main");
    form.Show();
    form.throwOnClick = true;
    ft::Click(ft::Get<Button>(form, "Button1"));
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_EQ(services.dialogs->shown[0].text, "сбой");
    form.throwOnClick = false;
    ft::Click(ft::Get<Button>(form, "Button1"));
    EXPECT_EQ(form.clicks, 2);
}

// Qt reports the second press of two quick clicks as a double click: on a window the student
// sees, it is a press like any other.
TEST_F(FormsTest, BothClicksOfADoubleClickOnAVisibleWindowArePresses) {
    auto& form = app->CreateForm<ButtonForm>("Main");
    form.Show();
    ft::DoubleClick(ft::Get<Button>(form, "Button1"));
    EXPECT_EQ(form.clicks, 2);
}

TEST_F(FormsTest, EnterPressesTheFocusedOrTheDefaultButton) {
    auto& form = app->CreateForm<ButtonForm>("Main");
    auto& other = form.Add<Button>("Button2");
    int otherClicks = 0;
    other.OnClick = [&] { ++otherClicks; };
    form.Show();
    ft::PressEnter(form, &ft::Get<Edit>(form, "Edit1"));
    EXPECT_EQ(form.clicks, 1);
    ft::PressEnter(form, &other);
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(form.clicks, 1);
}

// What reaches a window after its answer hid it: keys queued behind the press, clicks faster
// than the next window appears, a screen reader's press. None may answer it again.
TEST_F(FormsTest, AHiddenOrDisabledWindowTakesNoKeyClickOrAction) {
    auto send = [](QWidget* to, QEvent&& e) { QApplication::sendEvent(to, &e); };
    const struct {
        const char* what;
        std::function<void(Form&)> act;
    } inputs[] = {
        {"Enter on the window",
         [&](Form& f) { send(f.Widget(), QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier)); }},
        {"Space on the button",
         [&](Form& f) {
             QWidget* b = ft::Get<Button>(f, "Button1").Widget();
             send(b, QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
             send(b, QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
         }},
        {"mouse click",
         [&](Form& f) {
             QWidget* b = ft::Get<Button>(f, "Button1").Widget();
             const QPointF at(b->width() / 2.0, b->height() / 2.0);
             send(b, QMouseEvent(QEvent::MouseButtonPress, at, b->mapToGlobal(at), Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier));
             send(b, QMouseEvent(QEvent::MouseButtonRelease, at, b->mapToGlobal(at), Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier));
         }},
        // A screen reader's press ends in the button's own click, a little later.
        {"press as a screen reader makes it", [](Form& f) { ft::Click(ft::Get<Button>(f, "Button1")); }},
    };
    auto& main = app->CreateForm<ButtonForm>("Main");
    auto& page = app->CreateForm<ButtonForm>("Page");
    auto& box = page.Add<CheckBox>("CheckBox1");
    main.Show();
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.what);
        page.clicks = 0;
        page.Show();
        input.act(page);
        EXPECT_EQ(page.clicks, 1) << "a visible window takes it";
        page.Hide();
        input.act(page);
        ft::Settle();
        EXPECT_EQ(page.clicks, 1) << "hidden";
        page.Show();
        page.SetEnabled(false);
        input.act(page);
        EXPECT_EQ(page.clicks, 1) << "disabled";
        page.SetEnabled(true);
        page.Hide();
    }
    // Nor does a tick box of a hidden window change.
    box.SetFocus();
    send(box.Widget(), QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
    send(box.Widget(), QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
    EXPECT_FALSE(box.Checked());
}

// Events as the window system stamps them, in milliseconds of its clock.
void KeyAt(QWidget* to, QEvent::Type type, int key, quint64 at, bool repeat = false,
           const QString& text = {}) {
    QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
    e.setTimestamp(at);
    QApplication::sendEvent(to, &e);
}
void ClickAt(QWidget* to, quint64 at) {
    const QPointF p(to->width() / 2.0, to->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, p, to->mapToGlobal(p), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        e.setTimestamp(at);
        QApplication::sendEvent(to, &e);
    }
}

// Two pages: Enter on the first answers it and shows the second in its place.
class PressRuleTest : public FormsTest {
protected:
    void SetUp() override {
        main.Show();
        ft::Get<Button>(first, "Button1").OnClick = [&] {
            ++first.clicks;
            first.Hide();
            next.Show();
        };
        first.Show();
        KeyAt(first.Widget(), QEvent::KeyPress, Qt::Key_Return, 10000);
        ASSERT_EQ(first.clicks, 1);
        ASSERT_TRUE(next.Visible());
    }
    ButtonForm& main = app->CreateForm<ButtonForm>("Main");
    ButtonForm& first = app->CreateForm<ButtonForm>("First");
    ButtonForm& next = app->CreateForm<ButtonForm>("Next");
};

// A press counts if and only if it was made after its window appeared: a storm queued before
// is dropped whole, and every press made after counts, however soon and however fast.
TEST_F(PressRuleTest, PressesMadeBeforeTheWindowAppearedAreDroppedAndEveryOneAfterCounts) {
    QWidget* button = ft::Get<Button>(next, "Button1").Widget();
    for (int i = 0; i < 300; ++i) {
        KeyAt(next.Widget(), QEvent::KeyPress, Qt::Key_Return, 10000 - static_cast<quint64>(i % 3));
        ClickAt(button, 10000 - static_cast<quint64>(i % 5));
    }
    EXPECT_EQ(next.clicks, 0) << "made before the window appeared";
    KeyAt(next.Widget(), QEvent::KeyPress, Qt::Key_Return, 10001);
    EXPECT_EQ(next.clicks, 1) << "one millisecond after";
    ClickAt(button, 10002);
    KeyAt(next.Widget(), QEvent::KeyPress, Qt::Key_Return, 10003);
    EXPECT_EQ(next.clicks, 3) << "presses a millisecond apart";
    for (quint64 at = 10300; at < 13000; at += 300)
        KeyAt(next.Widget(), QEvent::KeyPress, Qt::Key_Return, at);
    EXPECT_EQ(next.clicks, 12) << "a student's pace";
    // And back: the first page, shown again, is judged from its new showing.
    next.Hide();
    first.Show();
    KeyAt(first.Widget(), QEvent::KeyPress, Qt::Key_Return, 12700);
    EXPECT_EQ(first.clicks, 1);
    KeyAt(first.Widget(), QEvent::KeyPress, Qt::Key_Return, 12701);
    EXPECT_EQ(first.clicks, 2);
}

// The repeats of a held key are that one press: they go on where the key went down (typing),
// not on a window that appeared while it was held.
TEST_F(PressRuleTest, AHeldKeyIsOnePressMadeWhenItWentDown) {
    for (quint64 at = 10500; at < 11000; at += 33)
        KeyAt(next.Widget(), QEvent::KeyPress, Qt::Key_Return, at, true);
    EXPECT_EQ(next.clicks, 0);
    KeyAt(next.Widget(), QEvent::KeyRelease, Qt::Key_Return, 11000);

    QWidget* edit = ft::Get<Edit>(next, "Edit1").Widget();
    edit->setFocus();
    KeyAt(edit, QEvent::KeyPress, Qt::Key_A, 11100, false, "a");
    KeyAt(edit, QEvent::KeyPress, Qt::Key_A, 11600, true, "a");
    KeyAt(edit, QEvent::KeyPress, Qt::Key_A, 11633, true, "a");
    KeyAt(edit, QEvent::KeyRelease, Qt::Key_A, 11650, false, "a");
    KeyAt(edit, QEvent::KeyPress, Qt::Key_A, 11700, true, "a");  // a repeat of no press
    EXPECT_EQ(ft::Get<Edit>(next, "Edit1").Text(), "aaa");
}

TEST(PressRuleTime, ServerTimeWrapsAndTheSameMillisecondIsAfterOnlyOnTheServersClock) {
    EXPECT_TRUE(PressRule::MadeAfter(10001, 10000, true));
    EXPECT_FALSE(PressRule::MadeAfter(10000, 10000, true));
    EXPECT_TRUE(PressRule::MadeAfter(10000, 10000, false));
    EXPECT_FALSE(PressRule::MadeAfter(9999, 10000, false));
    EXPECT_TRUE(PressRule::MadeAfter(5, 0xFFFFFFF0u, false)) << "past the wrap";
    EXPECT_FALSE(PressRule::MadeAfter(0xFFFFFFF0u, 5, false));
}

// An input method hands over text, not keys; it reaches a box only on a window that takes input.
TEST_F(FormsTest, InputMethodTextReachesOnlyAWindowThatTakesInput) {
    auto& form = app->CreateForm<ButtonForm>("Main");
    auto& edit = ft::Get<Edit>(form, "Edit1");
    form.Show();
    ft::TypeByInputMethod(edit, "Ёлкин");
    EXPECT_EQ(edit.Text(), "Ёлкин");
    form.Hide();
    ft::TypeByInputMethod(edit, "ов");
    EXPECT_EQ(edit.Text(), "Ёлкин");
}

TEST_F(FormsTest, ClosingTheMainWindowEndsTheProgramOthersOnlyHide) {
    auto& main = app->CreateForm<CountingForm>("Main");
    auto& other = app->CreateForm<CountingForm>("Other");
    main.Show();
    other.Show();
    ft::CloseByTitleBar(other);
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(app->Terminated());
    main.Close();
    EXPECT_TRUE(app->Terminated());
    EXPECT_TRUE(app->VisibleForms().empty());
}

TEST_F(FormsTest, UnmovableWindowStaysWhereItStands) {
    auto& main = app->CreateForm<CountingForm>("Main");
    main.SetBounds(10, 10, 900, 700);
    main.SetMovable(false);
    main.Show();
    ft::Drag(main, 200, 150);
    EXPECT_EQ(main.Left(), 10);
    EXPECT_EQ(main.Top(), 10);
}

TEST_F(FormsTest, RadioButtonsExcludeSiblingsAndCanAllBeCleared) {
    auto& form = app->CreateForm<CountingForm>("Main");
    auto& a = form.Add<RadioButton>("RadioButton1");
    auto& b = form.Add<RadioButton>("RadioButton2");
    ft::Select(a);
    ft::Select(b);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    b.SetChecked(false);
    EXPECT_FALSE(a.Checked());
    EXPECT_FALSE(b.Checked());

    auto& group = form.Add<RadioGroup>("RadioGroup1");
    group.SetItems({"Нет", "Да"});
    EXPECT_EQ(group.ItemIndex(), -1);
    ft::Choose(group, 1);
    EXPECT_EQ(group.ItemIndex(), 1);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
}

TEST(Memo, SavesBytesWithCrLfBetweenLinesAndNoneAfterTheLast) {
    ft::TestServices services;
    Application app(services.Take());
    auto& form = app.CreateForm<Form>("TForm49");
    auto& memo = form.Add<Memo>("Memo1");
    memo.Add("Memo1");
    memo.Add("\xC8\xE2\xE0\xED\xEE\xE2");  // Иванов in Windows-1251
    memo.Add(std::string("\x00\x7F", 2));
    memo.Set(0, "     ");
    const auto dir = std::filesystem::temp_directory_path() / "forms_memo_test";
    std::filesystem::create_directories(dir);
    const auto path = (dir / "out.txt").string();
    memo.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("     \r\n\xC8\xE2\xE0\xED\xEE\xE2\r\n\x00\x7F", 17));
    std::filesystem::remove_all(dir);
}

TEST(Memo, FailedSaveThrowsAndLeavesNothingBehind) {
    ft::TestServices services;
    Application app(services.Take());
    auto& memo = app.CreateForm<Form>("TForm49").Add<Memo>("Memo1");
    memo.Add("x");
    EXPECT_THROW(memo.SaveToFile("/nonexistent-dir/out.txt"), InOutError);
}

std::string TinyJpeg() {
    tjhandle h = tjInitCompress();
    unsigned char rgb[4 * 3 * 3];
    for (unsigned i = 0; i < sizeof rgb; ++i) rgb[i] = static_cast<unsigned char>(i * 7);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(h, rgb, 4, 0, 3, TJPF_RGB, &out, &size, TJSAMP_444, 90, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(h);
    return bytes;
}

TEST(PictureTest, DecodesATinyJpegAndRefusesBrokenOnes) {
    ft::TestServices services;
    Application app(services.Take());  // Qt must exist for pixmaps
    const std::string jpeg = TinyJpeg();
    auto picture = Picture::Decode(jpeg);
    EXPECT_EQ(picture->Width(), 4);
    EXPECT_EQ(picture->Height(), 3);

    for (const std::string& broken : {std::string(), std::string("not a jpeg"), jpeg.substr(0, 20)}) {
        SCOPED_TRACE(broken.size());
        EXPECT_THROW(Picture::Decode(broken), std::runtime_error);
    }
}

// Decoded into the screen's own pixel order: each channel must land where it belongs, opaque.
TEST(PictureTest, KeepsEveryColourInItsChannelAndOpaque) {
    ft::TestServices services;
    Application app(services.Take());
    const QColor colours[] = {QColor(220, 20, 30), QColor(20, 200, 40), QColor(30, 40, 210),
                              QColor(250, 250, 250)};
    for (const QColor& colour : colours) {
        SCOPED_TRACE(colour.name().toStdString());
        unsigned char rgb[8 * 8 * 3];
        for (int i = 0; i < 64; ++i) {
            rgb[3 * i] = static_cast<unsigned char>(colour.red());
            rgb[3 * i + 1] = static_cast<unsigned char>(colour.green());
            rgb[3 * i + 2] = static_cast<unsigned char>(colour.blue());
        }
        tjhandle h = tjInitCompress();
        unsigned char* out = nullptr;
        unsigned long size = 0;
        tjCompress2(h, rgb, 8, 0, 8, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0);
        const std::string jpeg(reinterpret_cast<char*>(out), size);
        tjFree(out);
        tjDestroy(h);
        const QRgb pixel = Picture::Decode(jpeg)->Pixmap().toImage().pixel(4, 4);
        EXPECT_NEAR(qRed(pixel), colour.red(), 4);
        EXPECT_NEAR(qGreen(pixel), colour.green(), 4);
        EXPECT_NEAR(qBlue(pixel), colour.blue(), 4);
        EXPECT_EQ(qAlpha(pixel), 255);
    }
}

// The faces the windows were drawn for stand for the first of their substitutes that is
// installed (the set-up installs the first of each); a face of its own is asked for as it is.
TEST(FaceTest, TakesTheFirstInstalledSubstitute) {
    ft::TestServices services;
    Application app(services.Take());
    const struct {
        const char* face;
        const char* family;
    } cases[] = {
        {"MS Sans Serif", "Liberation Sans"}, {"Arbat", "PT Sans Narrow"}, {"DejaVu Serif", "DejaVu Serif"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        EXPECT_EQ(detail::Face(c.face).toStdString(), c.family);
        EXPECT_EQ(QFontInfo(QFont(detail::Face(c.face))).family().toStdString(),
                  c.family);  // what Qt draws with
    }
}

// Pixels made at build time are drawn where they lie, shared by every window that shows the
// picture, and stand for the embedded JPEG of the same name.
TEST(PictureTest, PreparedPixelsAreDrawnWhereTheyLieAndShared) {
    ft::TestServices services;
    Application app(services.Take());
    // B, G, R, 0xff: a red, a green and a blue pixel over a white, a grey and a black one.
    alignas(64) static const unsigned char bgrx[] = {30,  20,  220, 255, 40,  200, 20,  255,
                                                     210, 40,  30,  255, 255, 255, 255, 255,
                                                     128, 128, 128, 255, 0,   0,   0,   255};
    const PreparedPixels prepared{3, 2, bgrx};
    const auto picture = Picture::Embedded(":/forms_test/prepared.jpg", prepared);
    EXPECT_EQ(picture->Width(), 3);
    EXPECT_EQ(picture->Height(), 2);
    EXPECT_EQ(picture->Pixmap().toImage().constBits(), bgrx);  // not copied
    EXPECT_EQ(ft::Pixels(*picture), (std::vector<std::uint32_t>{0xffdc141e, 0xff14c828, 0xff1e28d2,
                                                                0xffffffff, 0xff808080, 0xff000000}));
    EXPECT_EQ(Picture::Embedded(":/forms_test/prepared.jpg", prepared), picture);
    EXPECT_EQ(Picture::Embedded(":/forms_test/prepared.jpg"), picture);  // no such resource to decode
}

// The program's icon is read when first asked for, and then as the files hold it.
TEST(LazyIconTest, GivesEverySizeOfItsFilesWhenAsked) {
    ft::TestServices services;
    Application app(services.Take());
    const auto dir = std::filesystem::temp_directory_path() / ("lazy_icon_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> files;
    for (int size : {48, 64}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(QColor(10, 120, 200));
        files.push_back((dir / ("icon-" + std::to_string(size) + ".png")).string());
        ASSERT_TRUE(image.save(QString::fromStdString(files.back())));
    }
    // And raw pixels, as the programs embed them: B, G, R, A bytes.
    {
        files.push_back((dir / "icon-32.bgra").string());
        std::ofstream raw(files.back(), std::ios::binary);
        for (int i = 0; i < 32 * 32; ++i) raw << '\x28' << '\xa0' << '\x14' << (i == 0 ? '\x80' : '\xff');
    }
    const QIcon icon = detail::LazyIcon(files);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(48, 48), QSize(64, 64), QSize(32, 32)}));
    const QImage shown = icon.pixmap(QSize(64, 64)).toImage();
    EXPECT_EQ(shown.size(), QSize(64, 64));
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(10, 120, 200));
    const QImage raw = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(QColor::fromRgba(raw.pixel(5, 5)), QColor(20, 160, 40));
    EXPECT_EQ(qAlpha(raw.pixel(0, 0)), 0x80);
    EXPECT_TRUE(detail::LazyIcon({}).isNull());
    std::filesystem::remove_all(dir);
}

// The raw pixels the programs embed for their windows are their packaged icons' pixels.
TEST(LazyIconTest, TheProgramsRawIconsAreTheirPictures) {
    ft::TestServices services;
    Application app(services.Take());
    for (const char* name : {"ru.kvelt.course", "ru.kvelt.quiz"}) {
        for (int size : {48, 64, 128}) {
            const std::string base = std::string(KVELT_ICONS) + "/" + name + "-" + std::to_string(size);
            SCOPED_TRACE(base);
            const QImage raw = detail::LazyIcon({base + ".bgra"})
                                   .pixmap(QSize(size, size))
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage png = QImage(QString::fromStdString(base + ".png"))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(raw.size(), QSize(size, size));
            EXPECT_TRUE(raw == png);
        }
    }
}

TEST_F(FormsTest, MissingPageShowsAnErrorPageNamingTheFile) {
    auto& form = app->CreateForm<Form>("Main");
    auto& view = form.Add<WebView>("WebBrowser1");
    view.Navigate("/nonexistent/1-1.html");
    EXPECT_TRUE(view.ShowsError());
    EXPECT_NE(view.PlainText().find("/nonexistent/1-1.html"), std::string::npos);
    EXPECT_EQ(view.AccessibleName(), "Страница не найдена");

    const auto path = std::filesystem::temp_directory_path() / "forms_page_test.html";
    std::ofstream(path)
        << "<html><head><title>Стеки протоколов</title></head><body><h1>Стеки</h1></body></html>";
    view.Navigate(path.string());
    EXPECT_FALSE(view.ShowsError());
    EXPECT_NE(view.PlainText().find("Стеки"), std::string::npos);
    // Announced by the page's title.
    EXPECT_EQ(view.AccessibleName(), "Стеки протоколов");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace forms
