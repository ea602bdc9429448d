#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/results/record_sheet.h"
#include "course/results/summary.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/testing/testing.h"

namespace course::testing {

namespace ft = forms::testing;

// A fresh course with test services for every test.
class CourseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<forms::Application>(services.Take());
        course = std::make_unique<Course>(*app);
        CreateWindows(*course);
        app->MainForm()->Show();
    }

    // `byInputMethod`: the names come as an input method commits them.
    void Register(const std::string& surname = "Иванов", const std::string& group = "ИКТ-21",
                  bool byInputMethod = false) {
        auto type = byInputMethod ? &ft::TypeByInputMethod : &ft::Type;
        type(*course->registration->Edit1, surname);
        type(*course->registration->Edit2, group);
        ft::Click(*course->registration->Button1);
    }

    // Built, so that its controls can be reached before it is first shown.
    QuestionPage& Page(const std::string& name) {
        QuestionPage& page = course->Page(name);
        page.Create();
        return page;
    }

    // Sets the page's controls to an answer its rule accepts, or to one it refuses.
    static void SetAnswer(QuestionPage& page, bool right) {
        const BankRow& row = page.Row();
        for (std::size_t i = 0; i < page.OptionBoxes.size(); ++i) {
            const bool ticked =
                std::find(row.ticked.begin(), row.ticked.end(), static_cast<int>(i) + 1) != row.ticked.end();
            ft::Tick(*page.OptionBoxes[i], right ? ticked : !ticked);
        }
        if (page.AnswerEdit != nullptr) ft::Type(*page.AnswerEdit, right ? row.accepted.front() : "");
    }

    // Answers whatever page is showing; returns its name.
    std::string AnswerShown(bool right) {
        for (QuestionPage* p : course->pages) {
            if (!p->Visible()) continue;
            SetAnswer(*p, right);
            const std::string name = p->Name();
            ft::Click(*p->Button1);
            return name;
        }
        ADD_FAILURE() << "no question page is shown";
        return {};
    }

    // Runs a section test from the theory window along the drawn path; a student who took it
    // before answers Да to losing the earlier result.
    void RunSection(int section, int variant, int rightAnswers = 5) {
        services.random->values.push_back(variant);
        if (WouldAsk(section)) services.dialogs->answers.push_back(true);
        ft::Click(*course->menu->FindAs<forms::Button>("Button" + std::to_string(section)));
        auto& theory = *course->theory.at(section);
        ft::Click(*theory.FindAs<forms::Button>("Button4"));
        for (int i = 0; i < 5; ++i) AnswerShown(i < rightAnswers);
    }

    // Starting the test (0 the final) again would ask first.
    bool WouldAsk(int test) const {
        const SectionTest& t = test == 0 ? course->state.FinalTest : course->state.Section(test);
        return course->unsaved.at(static_cast<std::size_t>(test)) && t.Score > 0;
    }

    std::vector<std::string> Visible() const { return app->VisibleForms(); }

    ft::TestServices services;
    std::unique_ptr<forms::Application> app;
    std::unique_ptr<Course> course;
};

}  // namespace course::testing
