#include "forms/lazy_icon.h"

#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QStringList>

namespace forms::detail {
namespace {

// QIcon::addFile decodes every file at once; this engine holds the names and hands each
// question on to a plain icon made from them at the first question.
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
            for (const QString& file : files_) icon_.addFile(file);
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
