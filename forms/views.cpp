#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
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
    return S(browser_->toPlainText());
}

int WebView::Overflow() const {
    // As the view reckons its sideways scroll range: the laid-out document against the viewport.
    const QSizeF size = browser_->document()->documentLayout()->documentSize();
    return std::max(0, static_cast<int>(std::ceil(size.width())) - browser_->viewport()->width());
}
}  // namespace forms
