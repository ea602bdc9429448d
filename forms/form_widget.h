#pragma once

#include <QWidget>
#include <cstddef>

namespace forms {

class Form;

// The Qt side of a Form: forwards the events the layer cares about.
class FormWidget : public QWidget {
public:
    explicit FormWidget(Form& form);
    Form& Owner() const { return form_; }
    // The pages of the drawing buffer that went back to the system while the window was
    // hidden, empty while it holds them (forms/release.cpp).
    struct Pages {
        void* begin = nullptr;
        std::size_t length = 0;
    };
    const Pages& GivenBack() const { return givenBack_; }
    void SetGivenBack(Pages pages) { givenBack_ = pages; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Form& form_;
    Pages givenBack_;
};

}  // namespace forms
