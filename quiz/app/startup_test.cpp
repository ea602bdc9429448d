/*
 * Checks the start-up test of the config file: an empty mistake lets the quiz start without a box,
 * while a filled one stops it with a single error box that repeats the mistake.
 */
#include "quiz/app/startup.h"

#include <gtest/gtest.h>

#include "forms/testing/testing.h"

namespace quiz {
namespace {

namespace ft = forms::testing;

TEST(QuizStart, AConfigLineTheQuizDoesNotKnowStopsItWithTheLineNamed) {
    ft::TestServices services;
    forms::Application app(services.Take());
    forms::ResultsFolder setting;
    EXPECT_TRUE(SettingsUnderstood(app, setting));
    EXPECT_TRUE(services.dialogs->shown.empty());
    setting.mistake =
        "В файле настроек «/etc/kvelt/kvelt.conf», строка 1: неизвестный параметр «RESULTS_DIR»";
    EXPECT_FALSE(SettingsUnderstood(app, setting));
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    // rfind from position 0 can match only at the start, so this checks how the text begins.
    EXPECT_EQ(services.dialogs->shown[0].text.rfind("Тест не запущен", 0), 0u);
    EXPECT_NE(services.dialogs->shown[0].text.find(setting.mistake), std::string::npos);
}

}  // namespace
}  // namespace quiz
