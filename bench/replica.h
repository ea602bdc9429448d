#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <memory>

// The reference for an answer: a plain Qt copy of the window the answer shows, with the same
// widgets, places, texts, fonts and colours, built and drawn by Qt alone. A picture becomes a
// label holding the same pixels; a box with the style's frame becomes a plain group box, and
// one the program fills and frames itself a plain widget painting the same.
namespace bench {

// Paints a filled box as forms/boxes.cpp does: a rounded frame, the fill inside it, the
// caption set into the frame line.
class FilledBox : public QWidget {
public:
    FilledBox(QString title, QColor fill, QWidget* parent)
        : QWidget(parent), title_(std::move(title)), fill_(fill) {}

protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kFrameTop = 6, kCaptionLeft = 7, kCaptionPad = 4;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath frame;
        frame.addRoundedRect(QRectF(rect().adjusted(0, kFrameTop, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 2,
                             2);
        painter.fillPath(frame, fill_);
        painter.setPen(QColor(0xa0, 0xa0, 0xa0));
        painter.drawPath(frame);
        if (title_.isEmpty()) return;
        const QFontMetrics metrics = fontMetrics();
        const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title_) + 2 * kCaptionPad,
                            metrics.height());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(caption, fill_);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption.adjusted(kCaptionPad, 0, -kCaptionPad, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title_);
    }

private:
    QString title_;
    QColor fill_;
};

inline void CopyChildren(const QWidget& from, QWidget* to) {
    for (QObject* object : from.children()) {
        auto* w = qobject_cast<QWidget*>(object);
        if (w == nullptr || w->isWindow()) continue;
        QWidget* copy = nullptr;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            auto* c = new QLabel(to);
            c->setTextFormat(label->textFormat());
            c->setText(label->text());
            c->setWordWrap(label->wordWrap());
            c->setAlignment(label->alignment());
            copy = c;
        } else if (auto* button = qobject_cast<QPushButton*>(w)) {
            copy = new QPushButton(button->text(), to);
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            copy = new QCheckBox(check->text(), to);
        } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
            copy = new QRadioButton(radio->text(), to);
        } else if (auto* box = qobject_cast<QGroupBox*>(w);
                   box != nullptr && box->style() == QApplication::style()) {
            copy = new QGroupBox(box->title(), to);
        } else if (box != nullptr) {
            // A box the program fills and frames itself: a plain widget painting the same.
            QImage alone(box->size(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            box->render(&alone, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            copy = new FilledBox(box->title(), alone.pixelColor(box->width() / 2, box->height() / 2), to);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            copy = new QLineEdit(edit->text(), to);
        } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
            auto* c = new QTextBrowser(to);
            // The program's views read their page themselves and name it in the document.
            c->setSource(QUrl(browser->document()->metaInformation(QTextDocument::DocumentUrl)));
            copy = c;
        } else if (w->findChild<QTextBrowser*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) {
            copy = new QWidget(to);  // the pane that holds a view per page
        } else if (qobject_cast<QPlainTextEdit*>(w) != nullptr) {
            copy = new QPlainTextEdit(to);
        } else {  // a picture
            auto* c = new QLabel(to);
            // Opaque, as the program's decoded pictures are.
            c->setPixmap(QPixmap::fromImage(w->grab().toImage().convertToFormat(QImage::Format_RGB32)));
            copy = c;
        }
        copy->setGeometry(w->geometry());
        copy->setFont(w->font());
        copy->setPalette(w->palette());
        copy->setAutoFillBackground(w->autoFillBackground());
        copy->setVisible(!w->isHidden());
        CopyChildren(*w, copy);
    }
}

inline std::unique_ptr<QWidget> Replica(const QWidget& window) {
    auto copy = std::make_unique<QWidget>();
    copy->setGeometry(window.geometry());
    copy->setFont(window.font());
    copy->setPalette(window.palette());
    copy->setAutoFillBackground(window.autoFillBackground());
    CopyChildren(window, copy.get());
    return copy;
}

}  // namespace bench
