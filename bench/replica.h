#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QWidget>
#include <memory>

// The reference for an answer: a plain Qt copy of the window the answer shows, with the same
// widgets, places, texts, fonts and colours, built and drawn by Qt alone. A picture becomes a
// label holding the same pixels; a box with the style's frame becomes a plain group box, and
// one the program fills and frames itself a label holding the pixels it paints.
namespace bench {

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
            // A filled box, which the program paints itself (no frame of the style's): the
            // copy shows the pixels of the box alone, with copies of its children over them.
            auto* c = new QLabel(to);
            QPixmap pixels(box->size());
            pixels.fill(Qt::transparent);
            box->render(&pixels, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            c->setPixmap(pixels);
            copy = c;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            copy = new QLineEdit(edit->text(), to);
        } else if (auto* browser = qobject_cast<QTextBrowser*>(w)) {
            auto* c = new QTextBrowser(to);
            c->setSource(browser->source());
            copy = c;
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
