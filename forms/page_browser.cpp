#include "forms/page_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <QUrl>
#include <cmath>
#include <cstring>
#include <list>

#include "forms/screen_fit.h"

namespace forms::detail {
namespace {

// A picture file read by the reader its name's extension gives: left to guess, Qt loads and
// asks every image plugin it has (a quarter of a megabyte of libraries) before it takes its
// own PNG reader. A file that is not what its name says is then read as Qt guesses it.
QImage Read(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > path.lastIndexOf(QLatin1Char('/'))) {
        QImageReader reader(path, path.mid(dot + 1).toLatin1().toLower());
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    return QImage(path);
}

// A figure of a page, decoded. On a scaled screen the @2x file is taken and resampled
// smoothly to the screen's scale, so a figure is never stretched pixel by pixel.
QImage DecodeFigure(const QString& path) {
    const QString variant = QString::fromStdString(SharpVariant(path.toStdString()));
    QImage image = Read(variant);
    if (variant != path && !image.isNull()) {
        const double ratio = DrawRatio();
        const QSize design = image.size() / 2;
        const QSize target(static_cast<int>(std::lround(design.width() * ratio)),
                           static_cast<int>(std::lround(design.height() * ratio)));
        if (std::abs(ratio - 2.0) > 1e-6 && !target.isEmpty() && design.width() > 0)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        image.setDevicePixelRatio(design.width() > 0 ? static_cast<double>(image.width()) / design.width()
                                                     : 2.0);
    }
    return image;
}

// The figures decoded, ready to draw (in the screen's pixel format, as Qt would convert
// them at every paint), the latest drawn first. A page holds none itself: a theory page
// carries up to six figures of about a megabyte each, which Qt, left to itself, decodes all
// when it lays the page out and keeps as long as the page. The cache keeps the figures a
// shown view has on screen, and of those its shown views have scrolled away from, the latest
// drawn up to a megabyte (one figure of 600 x 400 at 1.0), so that scrolling back a little
// decodes nothing again. A page left lets its figures go before the next is decoded: a
// return to it decodes those on its screen again (a few milliseconds each).
class FigureCache {
public:
    const QPixmap* Get(const QString& path, PageBrowser* view, const QRectF& where) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->path == path) {
                entries_.splice(entries_.begin(), entries_, it);
                it->view = view;
                it->where = where;
                return &it->pixmap;
            }
        LetFarFiguresGo();
        QImage image = DecodeFigure(path);
        if (image.isNull()) return nullptr;
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        const std::size_t bytes = static_cast<std::size_t>(pixmap.width()) * pixmap.height() * 4;
        entries_.push_front({path, std::move(pixmap), bytes, view, where});
        return &entries_.front().pixmap;
    }
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        QString path;
        QPixmap pixmap;
        std::size_t bytes;
        QPointer<PageBrowser> view;  // where it was drawn last
        QRectF where;                // and in what part of that view's page
    };
    void LetFarFiguresGo() {
        const double ratio = DrawRatio();
        const auto slack = static_cast<std::size_t>(1024.0 * 1024.0 * ratio * ratio);
        std::size_t far = 0;
        for (auto it = entries_.begin(); it != entries_.end();) {
            const bool shown = it->view != nullptr && it->view->isVisible();
            if (shown && it->view->Shows(it->where)) {
                ++it;
            } else if (shown && far + it->bytes <= slack) {
                far += it->bytes;
                ++it;
            } else {
                it = entries_.erase(it);
            }
        }
    }
    std::list<Entry> entries_;
};

FigureCache& Figures() {
    static FigureCache figures;
    return figures;
}

// A page's figure file, as the document resolves its name; empty for anything else.
QString LocalFigure(const QTextDocument* doc, const QTextFormat& format) {
    QString name = format.toImageFormat().name();
    if (name.startsWith(QLatin1String(":/"))) return {};
    const QUrl url = doc->baseUrl().resolved(QUrl(name));
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// Draws a page's figures from the cache and sizes them, as Qt does, from their tags' width
// and height, so that laying a page out decodes nothing. Anything else (a figure without
// both, one that cannot be read, a resource) goes to Qt's own handler as before.
class FigureHandler final : public QObject, public QTextObjectInterface {
public:
    FigureHandler(PageBrowser* view, QObject* parent, QTextObjectInterface* qt)
        : QObject(parent), view_(view), qt_(qt) {}

    // Qt finds a handler's interface through its meta-object, which a class without moc
    // answers by hand.
    void* qt_metacast(const char* name) override {
        if (name != nullptr && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0)
            return static_cast<QTextObjectInterface*>(this);
        return QObject::qt_metacast(name);
    }

    QSizeF intrinsicSize(QTextDocument* doc, int pos, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight) ||
            LocalFigure(doc, format).isEmpty())
            return qt_->intrinsicSize(doc, pos, format);
        QSize size(qRound(image.width()), qRound(image.height()));
        // Qt scales a figure on a device of another resolution than the primary screen's.
        if (const QPaintDevice* device = doc->documentLayout()->paintDevice()) {
            const QScreen* primary = QGuiApplication::primaryScreen();
            const int base = QCoreApplication::testAttribute(Qt::AA_Use96Dpi) ? 96
                             : primary != nullptr ? qRound(primary->logicalDotsPerInchY())
                                                  : 100;
            size *= static_cast<qreal>(device->logicalDpiY()) / base;
        }
        return size;
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int pos,
                    const QTextFormat& format) override {
        const QString path = LocalFigure(doc, format);
        const QPixmap* figure = path.isEmpty() ? nullptr : Figures().Get(path, view_, rect);
        if (figure == nullptr) return qt_->drawObject(painter, rect, doc, pos, format);
        painter->drawPixmap(rect, *figure, QRectF(figure->rect()));
    }

private:
    PageBrowser* view_;
    QTextObjectInterface* qt_;
};

}  // namespace

void DropFigures() {
    Figures().Clear();
}

std::size_t DecodedFigures() {
    return Figures().Size();
}

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    // A page that needs the scroll bar would otherwise be laid out twice: once without it,
    // and again when it appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    layout->registerHandler(
        QTextFormat::ImageObject,
        new FigureHandler(this, layout, layout->handlerForObject(QTextFormat::ImageObject)));
}

void PageBrowser::Load(const QString& path) {
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder.isValid() ? QString(decoder(bytes)) : QString::fromUtf8(bytes);
    const QUrl url = QUrl::fromLocalFile(path);
    QTextDocument* doc = document();
    doc->setBaseUrl(url);
    setHtml(html);
    doc->setBaseUrl(url);
    doc->setMetaInformation(QTextDocument::DocumentUrl, url.toString());
    // Laid out whole now, at the width it is shown at, not piece by piece while it is read.
    doc->setPageSize(QSizeF(viewport()->width(), -1));
    doc->documentLayout()->blockBoundingRect(doc->lastBlock());
}

void PageBrowser::Message(const QString& html) {
    document()->setBaseUrl(QUrl());
    document()->setMetaInformation(QTextDocument::DocumentUrl, QString());
    setHtml(html);
}

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
    // What the figure handler leaves to Qt (a figure without its size in the tag): the
    // document keeps it as long as the page.
    if (type == QTextDocument::ImageResource && name.isLocalFile()) {
        const QImage image = DecodeFigure(name.toLocalFile());
        if (!image.isNull()) return image;
    }
    return QTextBrowser::loadResource(type, name);
}

bool PageBrowser::Shows(const QRectF& where) const {
    const QRectF shown(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                       viewport()->height());
    return shown.intersects(where);
}

}  // namespace forms::detail
