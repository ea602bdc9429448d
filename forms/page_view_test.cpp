// The theory view with kept pages: links between them, pages outside them, a missing page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/page_browser.h"
#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;
namespace fs = std::filesystem;

// Each test starts with a shown window on 1-1.html, the first of three pages written to a
// temporary folder. The links form a path out of the kept set: 1-1.html leads to the anchor in
// 1-2.html, that page to 3-3.html, and that one to nowhere.html, which no one writes.
class PageView : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir);
        Page("1-1.html", "Первая", "<a href=\"1-2.html#end\">дальше</a>");
        Page("1-2.html", "Вторая", "<a href=\"3-3.html\">чужая</a> <a href=\"1-1.html\">назад</a>");
        Page("3-3.html", "Чужая", "<a href=\"nowhere.html\">никуда</a>");
        form.SetClientSize(400, 300);
        view.SetBounds(0, 0, 400, 300);
        // 3-3.html is left out on purpose: it exists on disk but is not kept, so a link to it
        // tests the way out of the set.
        view.KeepPages({Path("1-1.html"), Path("1-2.html")});
        view.Navigate(Path("1-1.html"));
        form.Show();
        ft::Settle();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Page(const std::string& name, const std::string& title, const std::string& links) {
        std::ofstream html(dir / name);
        html << "<html><head><title>" << title << "</title></head><body><p>" << links << "</p>";
        // Two hundred paragraphs make the page much taller than the 300-pixel view, so there is
        // something to scroll.
        for (int i = 0; i < 200; ++i) html << "<p>" << title << " " << i << "</p>";
        // The anchor stands in the last paragraph, so reaching it has to move the scroll bar.
        html << "<p><a name=\"end\">" << title << " конец</a></p></body></html>";
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The view the student sees.
    QTextBrowser* Shown() const {
        // The search takes in browsers at any depth below the widget and returns the first visible
        // one. With the window hidden there is none, and the result is null.
        for (auto* b : view.Widget()->findChildren<QTextBrowser*>())
            if (b->isVisible()) return b;
        return nullptr;
    }
    std::string Text() const { return view.PlainText(); }
    // Raises the browser's own signal in place of a mouse click, with the link as relative as in
    // the page. Shown() is not checked here, so a view must be visible.
    void Follow(const char* link) { emit Shown()->anchorClicked(QUrl(QString::fromUtf8(link))); }

    // The process number keeps test programs running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("page_view_" + std::to_string(::getpid()));
    // The order of these members matters: the application is built from the services, the form
    // from the application and the view from the form.
    ft::TestServices services;
    Application app{services.Take()};
    Form& form = app.CreateForm<Form>("Theory");
    WebView& view = form.Add<WebView>("WebBrowser1");
};

TEST_F(PageView, LinksLeadBetweenKeptPagesWithoutChangingThem) {
    // Stops the test here when no view is visible, since Follow would go through a null pointer.
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Text().find("Первая 0"), std::string::npos);

    // To the second page's anchor: the second page, scrolled down.
    Follow("1-2.html#end");
    EXPECT_EQ(view.Location(), Path("1-2.html"));
    EXPECT_NE(Text().find("Вторая 0"), std::string::npos);
    // How far down the anchor lies depends on the fonts, so only a move away from the top is
    // checked.
    EXPECT_GT(Shown()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.AccessibleName(), "Вторая");

    // To a page outside the section and on to a missing one: the kept pages stay as they were.
    Follow("3-3.html");
    EXPECT_NE(Text().find("Чужая 0"), std::string::npos);
    Follow("nowhere.html");
    EXPECT_TRUE(view.ShowsError());
    EXPECT_NE(Text().find("nowhere.html"), std::string::npos);

    // Must clear the error and bring back the first page's own text, with nothing left of the page
    // opened from outside the set.
    view.Navigate(Path("1-1.html"));
    EXPECT_FALSE(view.ShowsError());
    EXPECT_NE(Text().find("Первая 0"), std::string::npos);
    EXPECT_EQ(Text().find("Чужая"), std::string::npos);
    EXPECT_EQ(Shown()->verticalScrollBar()->value(), 0) << "a page opened by its button starts at the top";
    view.Navigate(Path("1-2.html"));
    EXPECT_NE(Text().find("Вторая 0"), std::string::npos);
    EXPECT_EQ(view.AccessibleName(), "Вторая");
}

TEST_F(PageView, AHiddenWindowLetsItsPagesGoAndComesBackOnThePageItShowed) {
    view.Navigate(Path("1-2.html"));
    Shown()->verticalScrollBar()->setValue(200);
    // Read back instead of taken as 200, since a scroll bar clamps its value to its range.
    const int scrolled = Shown()->verticalScrollBar()->value();
    form.Hide();
    // Goes through all browsers and not through Shown(), which finds none while the window is
    // hidden.
    for (auto* b : view.Widget()->findChildren<QTextBrowser*>())
        EXPECT_TRUE(b->document()->isEmpty()) << "a hidden window keeps a laid-out page";
    form.Show();
    ft::Settle();
    EXPECT_EQ(view.Location(), Path("1-2.html"));
    EXPECT_NE(Text().find("Вторая 0"), std::string::npos);
    EXPECT_EQ(Shown()->verticalScrollBar()->value(), scrolled);
    view.Navigate(Path("1-1.html"));
    EXPECT_NE(Text().find("Первая 0"), std::string::npos);
}

// A long page of large figures: laying it out decodes none, and the view holds decoded only
// the figures on its screen (each larger than what the cache keeps of figures scrolled away).
class PageFigures : public ::testing::Test {
protected:
    // Counts the figures with a size in their tags. One more, without a size, takes the index
    // kFigures, so loops over colours run to it inclusive.
    static constexpr int kFigures = 6;
    void SetUp() override {
        fs::create_directories(dir);
        std::ofstream html(dir / "fig.html");
        html << "<html><body><p>Начало</p>";
        for (int i = 0; i < kFigures; ++i) {
            // At a scale of 1.0 a decoded figure takes 600 x 450 x 4 = 1,080,000 bytes, just over
            // the 1,048,576 the cache allows for figures scrolled away.
            Figure("img_f" + std::to_string(i) + ".png", 600, 450, Colour(i));
            html << "<p><img src=\"img_f" << i << ".png\" width=\"600\" height=\"450\"></p>";
            for (int line = 0; line < 40; ++line) html << "<p>Текст " << i << "." << line << "</p>";
        }
        // Without its size in the tag, and a file that is not there: both as Qt draws them.
        Figure("img_nosize.png", 200, 100, Colour(kFigures));
        // The first has no size, so Qt's handler draws it and the document holds its image,
        // outside the cache's count. The second has a size, and falls to Qt only when it is
        // painted and cannot be read.
        html
            << "<p><img src=\"img_nosize.png\"> <img src=\"img_missing.png\" width=\"50\" height=\"50\"></p>";
        html << "<p>Конец</p></body></html>";
        // Without this the end of the page could still sit in the stream's buffer while the view
        // is given the file.
        html.close();
        form.SetClientSize(700, 500);
        view.SetBounds(0, 0, 700, 500);
        view.KeepPages({(dir / "fig.html").string()});
    }
    void TearDown() override {
        // The cache is static and outlives the fixture, so the window is hidden, which should
        // empty it, before the files go.
        form.Hide();
        fs::remove_all(dir);
    }
    // Hues lie 40 degrees apart, so each index has its own colour. QColor takes hues up to 359, so
    // the index may not pass 8.
    static QColor Colour(int i) { return QColor::fromHsv(i * 40, 200, 200); }
    void Figure(const std::string& name, int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        // PNG loses nothing, so the colour can later be matched exactly. A failed ASSERT leaves
        // only this helper, not SetUp.
        ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string())));
    }
    // The colours of the figures the view shows now, as it paints them.
    std::vector<int> Seen() const {
        QTextBrowser* shown = nullptr;
        for (auto* b : view.Widget()->findChildren<QTextBrowser*>())
            if (b->isVisible()) shown = b;
        std::vector<int> seen;
        if (shown == nullptr) return seen;
        // Grabbing paints the viewport, which can itself decode figures into the cache.
        const QImage image = shown->viewport()->grab().toImage();
        for (int i = 0; i <= kFigures; ++i) {
            const QRgb want = Colour(i).rgb();
            bool found = false;
            // Every third pixel is enough for figures this large; a strip narrower than three
            // pixels may be missed.
            for (int y = 0; y < image.height() && !found; y += 3)
                for (int x = 0; x < image.width() && !found; x += 3) found = image.pixel(x, y) == want;
            if (found) seen.push_back(i);
        }
        return seen;
    }

    fs::path dir = fs::temp_directory_path() / ("page_figures_" + std::to_string(::getpid()));
    ft::TestServices services;
    Application app{services.Take()};
    Form& form = app.CreateForm<Form>("Theory");
    WebView& view = form.Add<WebView>("WebBrowser1");
};

TEST_F(PageFigures, AreDecodedOnlyWhileOnTheScreen) {
    view.Navigate((dir / "fig.html").string());
    // Nothing has been painted yet, as SetUp leaves the window hidden.
    EXPECT_EQ(detail::DecodedFigures(), 0u) << "laying a page out decoded its figures";
    // The six figures alone take 6 x 450 = 2700 pixels, a height reached only if the layout uses
    // the sizes in the tags.
    EXPECT_GT(ft::PageHeight(view), kFigures * 450) << "the figures are not laid out at their tags' size";

    form.Show();
    ft::Settle();
    EXPECT_EQ(Seen(), std::vector<int>{0});
    EXPECT_EQ(detail::DecodedFigures(), 1u);

    std::vector<bool> met(kFigures + 1, false);
    // A step of 350 is shorter than the view of about 500, so neighbouring stops overlap and no
    // figure is jumped over.
    for (int top = 0; top < ft::PageHeight(view); top += 350) {
        ft::ScrollTo(view, top);
        ft::Settle();
        // Taken before the count below, because the grab may decode what has just come into view.
        const std::vector<int> seen = Seen();
        SCOPED_TRACE("scrolled to " + std::to_string(top));
        for (int i : seen) met[static_cast<std::size_t>(i)] = true;
        // One more is allowed because the cache drops figures only when it decodes another. Where
        // just text is on screen, seen is empty and the last figure may remain: 1 <= 0 + 1.
        EXPECT_LE(detail::DecodedFigures(), seen.size() + 1) << "figures scrolled far away stay decoded";
    }
    for (int i = 0; i <= kFigures; ++i)
        EXPECT_TRUE(met[static_cast<std::size_t>(i)]) << "figure " << i << " never drawn";

    // Back at the top the first figure is decoded again and drawn as before.
    ft::ScrollTo(view, 0);
    ft::Settle();
    EXPECT_EQ(Seen(), std::vector<int>{0});
    form.Hide();
    EXPECT_EQ(detail::DecodedFigures(), 0u) << "a hidden window's figures stay decoded";
}

}  // namespace
}  // namespace forms
