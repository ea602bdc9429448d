/*
 * Checks the draw functions against scripted random values, so each expected pick can be followed
 * by hand. The script also records reseeds and bounds, which shows how often a function drew. The
 * literal 95 pins the pool size.
 */
#include "quiz/app/draw.h"

#include <gtest/gtest.h>

#include "forms/testing/testing.h"

namespace quiz {
namespace {

TEST(Draw, FirstPickReseedsThenDrawsBelowThePoolSize) {
    forms::testing::ScriptedRandom random;
    random.values = {41};
    EXPECT_EQ(DrawFirst(random), 41);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(random.bounds, std::vector<int>{95});
}

TEST(Draw, StartFreesEverySlotAndRecordsTheFirstInSlotZero) {
    QuizState state;
    // Filled with 7 first so that a slot left uncleared would show.
    state.AskedList.fill(7);
    StartAskedList(state, 12);
    EXPECT_EQ(state.AskedList[0], 12);
    for (int slot = 1; slot <= 30; ++slot) {
        EXPECT_EQ(state.AskedList[slot], kFreeSlot) << slot;
    }
}

TEST(Draw, NextSkipsTheAnsweredAndEveryAskedIndexWithoutReseedingBetweenTries) {
    QuizState state;
    StartAskedList(state, 5);
    state.AskedCount = 1;
    forms::testing::ScriptedRandom random;
    // 5 is the window just answered; after it is recorded, 5 again is asked too.
    random.values = {5, 5, 63};
    // Both 5s are rejected and 63 is taken, hence three bounds but one reseed.
    EXPECT_EQ(DrawNext(state, random, 5), 63);
    EXPECT_EQ(state.CurrentPick, 63);
    EXPECT_EQ(random.reseeds, 1);
    EXPECT_EQ(random.bounds, (std::vector<int>{95, 95, 95}));
    EXPECT_EQ(state.AskedList[0], 5);
    EXPECT_EQ(state.AskedList[1], 5);
    EXPECT_EQ(state.AskedList[2], kFreeSlot);

    state.AskedCount = 2;
    // 63 is the window just answered and 5 is in slots 0 and 1, so 0 wins; it is free because
    // StartAskedList replaced the initial zeros.
    random.values = {63, 5, 0};
    EXPECT_EQ(DrawNext(state, random, 63), 0);
    EXPECT_EQ(state.AskedList[2], 63);
    EXPECT_EQ(random.reseeds, 2);
}

TEST(Draw, IsAskedScansAllThirtyOneSlots) {
    QuizState state;
    StartAskedList(state, 3);
    state.AskedList[30] = 94;  // never written in a test, but still scanned
    EXPECT_TRUE(IsAsked(state, 3));
    EXPECT_TRUE(IsAsked(state, 94));
    EXPECT_FALSE(IsAsked(state, 0));
    // Covers the indices strictly between the two recorded, 3 and 94.
    for (int index = 4; index < 94; ++index) {
        EXPECT_FALSE(IsAsked(state, index)) << index;
    }
}

TEST(Draw, AtProgramStartEverySlotHoldsZero) {
    // Before any registration, index 0 counts as asked: the list is all zeros.
    QuizState state;
    EXPECT_TRUE(IsAsked(state, 0));
    EXPECT_FALSE(IsAsked(state, 1));
}

}  // namespace
}  // namespace quiz
