#pragma once

#include "forms/controls.h"
#include "forms/form.h"

namespace course {

// TForm49: never shown; its Memo1 holds the lines of the results file.
class RecordSheetForm : public forms::Form {
public:
    // Built when the registration first writes into it.
    explicit RecordSheetForm(forms::Application& app) : Form(app, "TForm49") { CreateOnDemand(); }
    void FormCreate() override {
        Memo1 = &Add<forms::Memo>("Memo1");
        Memo1->Add("Memo1");
    }
    forms::Memo& Sheet() {
        Create();
        return *Memo1;
    }
    forms::Memo* Memo1 = nullptr;
};

}  // namespace course
