#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "forms/control_util.h"
#include "forms/controls.h"
#include "forms/page_browser.h"
#include "forms/picture.h"
#include "forms/press_rule.h"

namespace forms {

using namespace detail;
namespace {

class ImageWidget : public QWidget {
public:
    ImageWidget(QWidget* parent, Image& image) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (const Picture* p = image_.GetPicture()) {
            QPainter painter(this);
            // A picture made for another scale than the screen's is resampled, not blocked.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(0, 0, p->Pixmap());
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) image_.Click();
    }

private:
    Image& image_;
};

}  // namespace

// --- Image -----------------------------------------------------------------

Image::Image(Form& owner, QWidget* parent, std::string name) : Control(owner, std::move(name)) {
    Init(new ImageWidget(parent, *this));
}

void Image::SetPicture(std::shared_ptr<const Picture> picture) {
    picture_ = std::move(picture);
    Widget()->update();
}

void Image::Click() {
    RunPress(Owner(), OnClick);
}

// --- WebView ---------------------------------------------------------------

namespace {

// Holds one view per kept page, each the pane's size.
class Pane : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent* e) override {
        for (QObject* child : children())
            if (auto* w = qobject_cast<QWidget*>(child)) w->setGeometry(rect());
        QWidget::resizeEvent(e);
    }
};

}  // namespace

WebView::WebView(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), pane_(new Pane(parent)) {
    Init(pane_);
    Present(Loose());
}

detail::PageBrowser* WebView::Loose() {
    if (loose_ == nullptr) {
        loose_ = new detail::PageBrowser(pane_);
        loose_->setGeometry(pane_->rect());
        QObject::connect(loose_, &QTextBrowser::anchorClicked, pane_,
                         [this](const QUrl& url) { Follow(url); });
    }
    return loose_;
}

detail::PageBrowser* WebView::Kept(const std::string& path) {
    if (auto hit = kept_.find(path); hit != kept_.end()) return hit->second;
    auto* page = new detail::PageBrowser(pane_);
    page->hide();
    page->setGeometry(pane_->rect());
    // Its size taken in now, hidden, so that showing it lays out nothing again.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->show();
    page->hide();
    page->setAttribute(Qt::WA_DontShowOnScreen, false);
    page->Load(Q(path));
    QObject::connect(page, &QTextBrowser::anchorClicked, pane_, [this](const QUrl& url) { Follow(url); });
    kept_.emplace(path, page);
    return page;
}

void WebView::KeepPages(std::vector<std::string> paths) {
    keep_ = std::move(paths);
}

void WebView::Present(detail::PageBrowser* page) {
    if (browser_ != page) {
        page->show();
        if (browser_ != nullptr) browser_->hide();
        browser_ = page;
    }
}

void WebView::Navigate(const std::string& path) {
    location_ = path;
    const QFileInfo info(Q(path));
    error_ = !(info.isFile() && info.isReadable());
    if (!error_) {
        QFile probe(info.absoluteFilePath());
        error_ = !probe.open(QIODevice::ReadOnly);
    }
    const bool kept = std::find(keep_.begin(), keep_.end(), path) != keep_.end();
    if (error_) {
        const QString file = Q(path).toHtmlEscaped();
        Loose()->Message(QStringLiteral("<h2>Страница не найдена</h2>"
                                        "<p>Не удаётся открыть файл <b>%1</b>.</p>"
                                        "<p>Файлы теории должны лежать в одной папке с программой.</p>")
                             .arg(file));
        Present(Loose());
    } else if (kept) {
        Present(Kept(path));
        browser_->verticalScrollBar()->setValue(0);
        browser_->horizontalScrollBar()->setValue(0);
    } else {
        Loose()->Load(info.absoluteFilePath());
        Present(Loose());
    }
    // A screen reader announces the view by the page it shows.
    const QString title = browser_->documentTitle();
    const QString announced = !title.isEmpty() ? title
                              : error_         ? QStringLiteral("Страница не найдена")
                                               : info.fileName();
    browser_->setAccessibleName(announced);
    pane_->setAccessibleName(announced);
    QueueLayout();
}

void WebView::QueueLayout() {
    if (idleQueued_ || kept_.size() >= keep_.size()) return;
    idleQueued_ = true;
    QTimer::singleShot(0, pane_, [this] { LayOutNext(); });
}

void WebView::LayOutNext() {
    idleQueued_ = false;
    // A hidden window's view lays out nothing: it has let its pages go.
    if (released_ || !pane_->isVisible()) return;
    for (const std::string& path : keep_) {
        if (kept_.count(path) != 0) continue;
        if (QFileInfo(Q(path)).isReadable())
            Kept(path);
        else
            keep_.erase(std::find(keep_.begin(), keep_.end(), path));
        break;
    }
    // One page per pass, so that a click waits for one at most.
    QueueLayout();
}

void WebView::Follow(const QUrl& link) {
    const QUrl here = QUrl::fromLocalFile(Q(location_));
    const QUrl target = here.resolved(link);
    if (!target.isLocalFile()) return;
    const std::string path = S(target.toLocalFile());
    if (path != location_ || error_) Navigate(path);
    if (target.hasFragment()) browser_->scrollToAnchor(target.fragment());
}

std::string WebView::PlainText() const {
    const_cast<WebView*>(this)->Restore();
    return S(browser_->toPlainText());
}

int WebView::Overflow() const {
    const_cast<WebView*>(this)->Restore();
    // As the view reckons its sideways scroll range: the laid-out document against the viewport.
    const QSizeF size = browser_->document()->documentLayout()->documentSize();
    return std::max(0, static_cast<int>(std::ceil(size.width())) - browser_->viewport()->width());
}

// A laid-out page with its pictures is a few megabytes; a hidden window keeps only where it
// was and how far the student had scrolled. The pages kept for its section go: they are kept
// for the section open.
bool WebView::Release() {
    if (released_ || location_.empty()) return false;
    scrollX_ = browser_->horizontalScrollBar()->value();
    scrollY_ = browser_->verticalScrollBar()->value();
    released_ = true;
    for (const auto& [path, page] : kept_)
        if (page != browser_) delete page;
    kept_.clear();
    if (loose_ != browser_) loose_->document()->clear();
    browser_->document()->clear();
    detail::DropFigures();
    return true;
}

void WebView::Restore() {
    if (!released_) return;
    released_ = false;
    if (error_) {
        Navigate(location_);
    } else {
        // The page a link led to, if the student followed one.
        browser_->Load(Q(location_));
        if (browser_ != loose_) kept_.emplace(location_, browser_);
        QueueLayout();
    }
    browser_->horizontalScrollBar()->setValue(scrollX_);
    browser_->verticalScrollBar()->setValue(scrollY_);
}

}  // namespace forms
