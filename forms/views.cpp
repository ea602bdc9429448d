#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "forms/control_util.h"
#include "forms/controls.h"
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

WebView::WebView(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), browser_(new QTextBrowser(parent)) {
    Init(browser_);
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
}

void WebView::Navigate(const std::string& path) {
    location_ = path;
    const QFileInfo info(Q(path));
    error_ = !(info.isFile() && info.isReadable());
    if (!error_) {
        QFile probe(info.absoluteFilePath());
        error_ = !probe.open(QIODevice::ReadOnly);
    }
    if (error_) {
        const QString file = Q(path).toHtmlEscaped();
        browser_->setHtml(QStringLiteral("<h2>Страница не найдена</h2>"
                                         "<p>Не удаётся открыть файл <b>%1</b>.</p>"
                                         "<p>Файлы теории должны лежать в одной папке с программой.</p>")
                              .arg(file));
    } else {
        browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    // A screen reader announces the view by the page it shows.
    const QString title = browser_->documentTitle();
    browser_->setAccessibleName(!title.isEmpty() ? title
                                : error_         ? QStringLiteral("Страница не найдена")
                                                 : info.fileName());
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
// was and how far the student had scrolled.
bool WebView::Release() {
    if (released_ || location_.empty()) return false;
    scrollX_ = browser_->horizontalScrollBar()->value();
    scrollY_ = browser_->verticalScrollBar()->value();
    released_ = true;
    browser_->document()->clear();
    return true;
}

void WebView::Restore() {
    if (!released_) return;
    released_ = false;
    if (error_)
        Navigate(location_);
    else
        browser_->reload();  // the page a link led to, if the student followed one
    // Laid out now, so that the scroll range is there to take the old place.
    browser_->document()->documentLayout()->documentSize();
    browser_->horizontalScrollBar()->setValue(scrollX_);
    browser_->verticalScrollBar()->setValue(scrollY_);
}

}  // namespace forms
