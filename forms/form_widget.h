#pragma once

#include <QWidget>

namespace forms {

class Form;

// The Qt side of a Form: forwards the events the layer cares about.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form& form);
    Form& Owner() const { return form_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form& form_;
};

}  // namespace forms
