#include "forms/page_browser.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <cmath>
#include <map>

#include "forms/screen_fit.h"

namespace forms::detail {
namespace {

// The figures decoded, shared by every page that shows them.
std::map<QString, QImage>& Decoded() {
    static std::map<QString, QImage> decoded;
    return decoded;
}

// A figure of a page, decoded once while some page holds it. On a scaled screen the @2x file
// is taken and resampled smoothly to the screen's scale, so a figure is never stretched pixel
// by pixel.
QImage Figure(const QString& path) {
    std::map<QString, QImage>& decoded = Decoded();
    if (auto hit = decoded.find(path); hit != decoded.end()) return hit->second;
    const QString variant = QString::fromStdString(SharpVariant(path.toStdString()));
    QImage image(variant);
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
    decoded.emplace(path, image);
    return image;
}

}  // namespace

void DropUnheldFigures() {
    // A figure no page holds any more is held by the cache alone.
    std::erase_if(Decoded(), [](const auto& entry) { return entry.second.isDetached(); });
}

std::size_t DecodedFigures() {
    return Decoded().size();
}

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    // A page that needs the scroll bar would otherwise be laid out twice: once without it,
    // and again when it appears.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
    if (type == QTextDocument::ImageResource && name.isLocalFile()) {
        const QImage image = Figure(name.toLocalFile());
        if (!image.isNull()) return image;
    }
    return QTextBrowser::loadResource(type, name);
}

}  // namespace forms::detail
