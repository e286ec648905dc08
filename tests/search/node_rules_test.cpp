// The numbers behind the node search's pruning, reduction and window rules.
#include <gtest/gtest.h>

#include <cmath>

#include "search/aspiration.h"
#include "search/pruning.h"
#include "search/reductions.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

// Mode 2 gives 3 up to depth 8, 4 at depth 9 and 5 at depth 12. Mode 1 gives 3 at depth 8 and 4 at
// depth 12. Mode 0 and the unrecognised mode 7 both give the fixed 2.
TEST(NullMoveReduction, ByMode) {
    test::ConfigGuard guard;
    struct Case {
        int mode;
        int d;
        int r;
    };
    const Case cases[] = {{2, 3, 3}, {2, 8, 3}, {2, 9, 4}, {2, 12, 5}, {1, 8, 3}, {1, 12, 4}, {0, 12, 2}, {7, 20, 2}};
    for (const Case& c : cases) {
        g_config.null_move_dynamic_enabled = c.mode;
        EXPECT_EQ(null_move_reduction(c.d), c.r) << "mode " << c.mode << " depth " << c.d;
    }
    g_config.null_move_dynamic_enabled = 0;
    // A negative configured reduction comes out as 0, not as an extension.
    g_config.null_move_reduction = -4;
    EXPECT_EQ(null_move_reduction(12), 0);
}

TEST(LateMoveReduction, LogarithmicFormulaWithDefaults) {
    struct Case {
        int d;
        int n;
        int r;
    };
    // Depth 3 at the first move reduces nothing. Depth 245 with move 255 and depth 300 with move
    // 400 both give 22, so inputs beyond the tables' ends give the same result as their last
    // entries.
    const Case cases[] = {{10, 10, 3}, {3, 4, 1}, {6, 6, 2}, {8, 20, 4}, {3, 1, 0}, {245, 255, 22}, {300, 400, 22}};
    for (const Case& c : cases) EXPECT_EQ(late_move_reduction(c.d, c.n), c.r) << "depth " << c.d << " move " << c.n;
}

// Entry 0 holds 0 instead of the undefined log of zero. The tables reach move 255 and depth
// MAX_PLY - 1, whose value is log 245.
TEST(LateMoveReduction, LogTablesHoldNaturalLogarithms) {
    EXPECT_EQ(ln_move(0), 0.0);
    EXPECT_EQ(ln_depth(0), 0.0);
    EXPECT_DOUBLE_EQ(ln_move(255), std::log(255.0));
    EXPECT_DOUBLE_EQ(ln_depth(MAX_PLY - 1), std::log(245.0));
    EXPECT_DOUBLE_EQ(ln_move(10), std::log(10.0));
}

TEST(LateMoveReduction, OtherFormulas) {
    test::ConfigGuard guard;
    // In mode 0, depth 6 gives 1 up to move 8 and 2 from move 9, while depth 5 at move 9 still
    // gives 1.
    g_config.lmr_dynamic_enabled = 0;
    EXPECT_EQ(late_move_reduction(6, 4), 1);
    EXPECT_EQ(late_move_reduction(6, 8), 1);
    EXPECT_EQ(late_move_reduction(6, 9), 2);
    EXPECT_EQ(late_move_reduction(5, 9), 1);
    // At move 4, mode 4 gives 3 at depth 8 and 4 at depth 12, while mode 1 gives 5 at depth 12.
    g_config.lmr_dynamic_enabled = 4;
    EXPECT_EQ(late_move_reduction(8, 4), 3);
    EXPECT_EQ(late_move_reduction(12, 4), 4);
    g_config.lmr_dynamic_enabled = 1;
    EXPECT_EQ(late_move_reduction(12, 4), 5);
}

TEST(ShallowPruning, RazoringReverseFutilityAndMoveCountMargins) {
    // Razoring at depth 2: -300 + 400 < 150.
    EXPECT_TRUE(razor_applies(-300, 2, 150));
    EXPECT_FALSE(razor_applies(-300, 2, 100));
    // With beta beyond -MATE_BOUND, razoring is refused even for a very low evaluation.
    EXPECT_FALSE(razor_applies(-30000, 2, -MATE_BOUND - 1));
    // Reverse futility at depth 3: 400 - 270 = 130 not improving, 400 - 225 = 175 improving.
    EXPECT_EQ(400 - reverse_futility_margin(3, false), 130);
    EXPECT_EQ(400 - reverse_futility_margin(3, true), 175);
    // Late-move pruning at depth 2 after 11 moves; futility at depth 1 with a margin of 100.
    EXPECT_EQ(late_move_limit(2), 11);
    EXPECT_EQ(futility_margin(1), 100);
}

TEST(AspirationWindow, WidensTheFailingSideAroundThePreviousScore) {
    // The first window is the previous score plus or minus 20: 30 gives 10 to 50.
    AspirationWindow w = first_window(30);
    EXPECT_EQ(w.alpha, 10);
    EXPECT_EQ(w.beta, 50);
    // Each fail high moves only beta: its distance from 30 grows 20, 31, 47, 71.
    const std::int64_t highs[][2] = {{10, 61}, {10, 77}, {10, 101}};
    for (const auto& expected : highs) {
        ASSERT_TRUE(widen_window(w, 30, static_cast<int>(w.beta)));
        EXPECT_EQ(w.alpha, expected[0]);
        EXPECT_EQ(w.beta, expected[1]);
    }
    w = first_window(30);
    // A fail low at 10 moves alpha to -1, 31 below the score, and keeps beta. A score of 20 inside
    // the window needs no widening and returns false.
    ASSERT_TRUE(widen_window(w, 30, 10));
    EXPECT_EQ(w.alpha, -1);
    EXPECT_EQ(w.beta, 50);
    EXPECT_FALSE(widen_window(w, 30, 20));
}

TEST(AspirationWindow, ExtremeDeltasNeitherWrapNorLoop) {
    test::ConfigGuard guard;
    // The largest delta opens the full window at once, without wrapping around.
    g_config.aspiration_initial_delta = 2147483647;
    AspirationWindow w = first_window(-500);
    EXPECT_EQ(w.alpha, -SCORE_INFINITE);
    EXPECT_EQ(w.beta, SCORE_INFINITE);
    EXPECT_FALSE(widen_window(w, -500, SCORE_INFINITE));  // clamped to a mate, inside
    // The most negative delta yields a window of 0 plus or minus 1, which must still grow to
    // SCORE_INFINITE in fewer than 100 widenings.
    g_config.aspiration_initial_delta = -2147483647 - 1;
    w = first_window(0);
    EXPECT_EQ(w.alpha, -1);
    EXPECT_EQ(w.beta, 1);
    // A mate far outside: widening reaches the full window in a bounded number of steps.
    int steps = 0;
    while (widen_window(w, 0, SCORE_INFINITE) && steps < 100) ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_EQ(w.beta, SCORE_INFINITE);
}

}  // namespace
}  // namespace quarvel
