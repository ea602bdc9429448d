// Windows made on demand: defined in order at start-up, built when first shown or asked about.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;

class LazyForm : public Form {
public:
    LazyForm(Application& app, std::string name, std::vector<std::string>& log)
        : Form(app, std::move(name)), log_(log) {
        CreateOnDemand();
    }
    void FormCreate() override {
        log_.push_back("create " + Name());
        SetLeft(40);
        Add<CheckBox>("CheckBox1").SetCaption("Вариант");
        Add<Edit>("Edit1");
    }
    void FormShow() override { log_.push_back("show " + Name()); }

private:
    std::vector<std::string>& log_;
};

class OnDemand : public ::testing::Test {
protected:
    ft::TestServices services;
    std::unique_ptr<Application> app = std::make_unique<Application>(services.Take());
    std::vector<std::string> log;
};

TEST_F(OnDemand, WindowsKeepTheirOrderAndAreBuiltOnlyWhenShown) {
    auto& main = app->CreateForm<Form>("Main");
    auto& a = app->CreateForm<LazyForm>("A", log);
    auto& b = app->CreateForm<LazyForm>("B", log);
    EXPECT_TRUE(main.Created());
    EXPECT_FALSE(a.Created());
    ASSERT_EQ(app->Forms().size(), 3u);
    EXPECT_EQ(app->Forms()[1].get(), &a);
    EXPECT_EQ(app->FindForm("B"), &b);
    // Asking whether it is shown, or hiding it, builds nothing.
    EXPECT_FALSE(b.Visible());
    b.Hide();
    EXPECT_TRUE(app->VisibleForms().empty());
    EXPECT_TRUE(log.empty());

    b.Show();
    EXPECT_EQ(log, (std::vector<std::string>{"create B", "show B"}));
    EXPECT_FALSE(a.Created());
}

TEST_F(OnDemand, AnyQuestionToTheWindowBuildsItFirst) {
    app->CreateForm<Form>("Main");
    auto& a = app->CreateForm<LazyForm>("A", log);
    EXPECT_EQ(a.Left(), 40);
    auto& b = app->CreateForm<LazyForm>("B", log);
    // A position set before the window is built wins over the one its FormCreate sets.
    b.SetLeft(300);
    EXPECT_EQ(b.Left(), 300);
    auto& c = app->CreateForm<LazyForm>("C", log);
    EXPECT_NE(c.FindAs<CheckBox>("CheckBox1"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"create A", "create B", "create C"}));
}

TEST_F(OnDemand, StepsForAWindowNotYetBuiltWaitForItsFormCreate) {
    app->CreateForm<Form>("Main");
    auto& a = app->CreateForm<LazyForm>("A", log);
    a.WhenCreated([&] { a.FindAs<Edit>("Edit1")->SetText("готово"); });
    EXPECT_FALSE(a.Created());
    a.Show();
    EXPECT_EQ(ft::Get<Edit>(a, "Edit1").Text(), "готово");
    a.WhenCreated([&] { log.push_back("at once"); });
    EXPECT_EQ(log.back(), "at once");
}

TEST_F(OnDemand, AWindowKeepsWhatWasEnteredWhenHiddenAndShownAgain) {
    auto& main = app->CreateForm<Form>("Main");
    auto& a = app->CreateForm<LazyForm>("A", log);
    main.Show();
    a.Show();
    ft::Tick(ft::Get<CheckBox>(a, "CheckBox1"));
    ft::Type(ft::Get<Edit>(a, "Edit1"), "текст");
    a.Hide();
    a.Show();
    EXPECT_TRUE(ft::Get<CheckBox>(a, "CheckBox1").Checked());
    EXPECT_EQ(ft::Get<Edit>(a, "Edit1").Text(), "текст");
    EXPECT_EQ(log, (std::vector<std::string>{"create A", "show A", "show A"}));
}

// The window named as the one the student meets next is built, hidden, in the first idle
// moment after the window shown last has been painted; its show then only shows it.
TEST_F(OnDemand, TheNextWindowIsMadeReadyWhenTheShownOneIsPaintedAndTheLoopIsIdle) {
    auto& main = app->CreateForm<Form>("Main");
    auto& a = app->CreateForm<LazyForm>("A", log);
    auto& b = app->CreateForm<LazyForm>("B", log);
    main.Show();
    ft::Idle();
    a.Show();
    app->PrepareAhead(b);
    // The idle moment before the window just shown has been painted is its own.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    EXPECT_FALSE(b.Created()) << "made ready before the window shown was painted";
    ft::Settle();
    ASSERT_FALSE(b.Created()) << "made ready outside an idle moment";
    ft::Idle();
    ASSERT_TRUE(b.Created());
    EXPECT_FALSE(b.Visible());
    EXPECT_TRUE(b.Widget()->testAttribute(Qt::WA_WState_Created)) << "no native window made";
    EXPECT_EQ(log, (std::vector<std::string>{"create A", "show A", "create B"}));

    a.Hide();
    b.Show();
    EXPECT_EQ(log.back(), "show B");
    EXPECT_EQ(std::count(log.begin(), log.end(), "create B"), 1);
    EXPECT_EQ(b.Left(), 40);
    EXPECT_TRUE(b.TakesInput());
}

}  // namespace
}  // namespace forms
