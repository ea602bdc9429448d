#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <memory>

// The references the programs are measured against: plain Qt windows of the size of a
// question window, with Cyrillic text, built straight on Qt Widgets without the layer.
namespace bench {

// One label and one button: the least a window with text pays.
inline std::unique_ptr<QWidget> SmallWindow() {
    auto window = std::make_unique<QWidget>();
    window->resize(534, 409);
    auto* label = new QLabel(QStringLiteral("Регистрация"), window.get());
    label->move(16, 16);
    auto* button = new QPushButton(QStringLiteral("Тест"), window.get());
    button->setGeometry(168, 264, 75, 25);
    return window;
}

// About ten controls, as a question window has: the question, four options, two buttons and
// three labels of the footer. `n` varies the texts, so that no two windows share them all.
inline std::unique_ptr<QWidget> TenControlWindow(int n) {
    auto window = std::make_unique<QWidget>();
    window->resize(534, 409);
    auto* question = new QLabel(
        QStringLiteral("Вопрос %1: какой уровень модели отвечает за доставку кадров в одном канале?").arg(n),
        window.get());
    question->setWordWrap(true);
    question->setGeometry(16, 16, 505, 40);
    const QString options[] = {QStringLiteral("Физический"), QStringLiteral("Канальный"),
                               QStringLiteral("Сетевой"), QStringLiteral("Транспортный")};
    for (int i = 0; i < 4; ++i) {
        auto* box =
            new QCheckBox(options[i] + QStringLiteral(" уровень, вариант %1").arg(n + i), window.get());
        box->setGeometry(32, 80 + 40 * i, 470, 17);
    }
    auto* answer = new QPushButton(QStringLiteral("Ответить"), window.get());
    answer->setGeometry(16, 344, 75, 25);
    auto* exit = new QPushButton(QStringLiteral("Выход"), window.get());
    exit->setGeometry(16, 376, 75, 25);
    auto* count = new QLabel(QStringLiteral("Количество правильных ответов:"), window.get());
    count->move(160, 344);
    auto* right = new QLabel(QString::number(n % 30), window.get());
    right->move(448, 344);
    auto* of = new QLabel(QStringLiteral("из"), window.get());
    of->move(470, 344);
    return window;
}

}  // namespace bench
