#include "forms/lazy_icon.h"

#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QSysInfo>
#include <cmath>
#include <cstring>

namespace forms::detail {
namespace {

// A square image stored as its raw pixels, B, G, R, A bytes with straight alpha (Qt's ARGB32
// on a little-endian machine): no decoding, one copy. Null if the file is not such an image.
QImage RawImage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<double>(bytes.size()) / 4)));
    if (side == 0 || static_cast<qsizetype>(side) * side * 4 != bytes.size()) return {};
    QImage image(side, side, QImage::Format_ARGB32);
    const auto* in = reinterpret_cast<const uchar*>(bytes.constData());
    for (int y = 0; y < side; ++y, in += 4 * side) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            std::memcpy(line, in, 4 * static_cast<std::size_t>(side));  // the same bytes
        else
            for (int x = 0; x < side; ++x)
                line[x] = qRgba(in[4 * x + 2], in[4 * x + 1], in[4 * x], in[4 * x + 3]);
    }
    return image;
}

// QIcon::addFile decodes every file at once; this engine holds the names and hands each
// question on to a plain icon made from them at the first question. Files named *.bgra hold
// raw pixels, which cost no decoding (the X11 window system asks for every size as the first
// window is made).
class FilesIconEngine final : public QIconEngine {
public:
    explicit FilesIconEngine(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Loaded().availableSizes(mode, state);
    }
    bool isNull() override { return files_.isEmpty(); }
    QString key() const override { return QStringLiteral("kvelt.files"); }
    QIconEngine* clone() const override { return new FilesIconEngine(*this); }

private:
    const QIcon& Loaded() {
        if (!loaded_) {
            loaded_ = true;
            for (const QString& file : files_) {
                // Kept with straight alpha, as the window system takes icons: X11 would
                // otherwise have each size premultiplied here and divided back at every window.
                if (file.endsWith(QStringLiteral(".bgra")))
                    icon_.addPixmap(QPixmap::fromImage(RawImage(file), Qt::NoFormatConversion));
                else
                    icon_.addFile(file);
            }
        }
        return icon_;
    }

    QStringList files_;
    QIcon icon_;
    bool loaded_ = false;
};

}  // namespace

QIcon LazyIcon(const std::vector<std::string>& files) {
    QStringList names;
    for (const std::string& file : files) names.append(QString::fromStdString(file));
    return QIcon(new FilesIconEngine(std::move(names)));
}

}  // namespace forms::detail
