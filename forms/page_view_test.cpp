// The theory view with kept pages: links between them, pages outside them, a missing page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>
#include <filesystem>
#include <fstream>
#include <string>

#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;
namespace fs = std::filesystem;

class PageView : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir);
        Page("1-1.html", "Первая", "<a href=\"1-2.html#end\">дальше</a>");
        Page("1-2.html", "Вторая", "<a href=\"3-3.html\">чужая</a> <a href=\"1-1.html\">назад</a>");
        Page("3-3.html", "Чужая", "<a href=\"nowhere.html\">никуда</a>");
        form.SetClientSize(400, 300);
        view.SetBounds(0, 0, 400, 300);
        view.KeepPages({Path("1-1.html"), Path("1-2.html")});
        view.Navigate(Path("1-1.html"));
        form.Show();
        ft::Settle();
    }
    void TearDown() override { fs::remove_all(dir); }

    void Page(const std::string& name, const std::string& title, const std::string& links) {
        std::ofstream html(dir / name);
        html << "<html><head><title>" << title << "</title></head><body><p>" << links << "</p>";
        for (int i = 0; i < 200; ++i) html << "<p>" << title << " " << i << "</p>";
        html << "<p><a name=\"end\">" << title << " конец</a></p></body></html>";
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // The view the student sees.
    QTextBrowser* Shown() const {
        for (auto* b : view.Widget()->findChildren<QTextBrowser*>())
            if (b->isVisible()) return b;
        return nullptr;
    }
    std::string Text() const { return view.PlainText(); }
    void Follow(const char* link) { emit Shown()->anchorClicked(QUrl(QString::fromUtf8(link))); }

    fs::path dir = fs::temp_directory_path() / ("page_view_" + std::to_string(::getpid()));
    ft::TestServices services;
    Application app{services.Take()};
    Form& form = app.CreateForm<Form>("Theory");
    WebView& view = form.Add<WebView>("WebBrowser1");
};

TEST_F(PageView, LinksLeadBetweenKeptPagesWithoutChangingThem) {
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Text().find("Первая 0"), std::string::npos);

    // To the second page's anchor: the second page, scrolled down.
    Follow("1-2.html#end");
    EXPECT_EQ(view.Location(), Path("1-2.html"));
    EXPECT_NE(Text().find("Вторая 0"), std::string::npos);
    EXPECT_GT(Shown()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view.AccessibleName(), "Вторая");

    // To a page outside the section and on to a missing one: the kept pages stay as they were.
    Follow("3-3.html");
    EXPECT_NE(Text().find("Чужая 0"), std::string::npos);
    Follow("nowhere.html");
    EXPECT_TRUE(view.ShowsError());
    EXPECT_NE(Text().find("nowhere.html"), std::string::npos);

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
    const int scrolled = Shown()->verticalScrollBar()->value();
    form.Hide();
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

}  // namespace
}  // namespace forms
