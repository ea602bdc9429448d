// Saves what a student sees on chosen windows as PNG files, for a person to look at:
//   quiz_screenshots DIR [TForm2 TForm46 ...]   (all 98 windows without names)
#include <iostream>
#include <string>
#include <vector>

#include "quiz/testing/answers.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: quiz_screenshots DIR [WINDOW...]\n";
        return 2;
    }
    const std::string dir = argv[1];
    quiz::testing::QuizFixture quiz;
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty())
        for (const auto& form : quiz.app->Forms()) names.push_back(form->Name());
    int failed = 0;
    for (const auto& name : names) {
        forms::Form* form = quiz.app->FindForm(name);
        if (form == nullptr) {
            std::cerr << "no window " << name << "\n";
            ++failed;
            continue;
        }
        form->Show();
        forms::testing::Settle();
        if (!forms::testing::Screenshot(*form, dir + "/" + name + ".png")) ++failed;
        if (form != quiz.main) form->Hide();
    }
    return failed == 0 ? 0 : 1;
}
