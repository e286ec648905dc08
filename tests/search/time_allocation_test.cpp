#include <gtest/gtest.h>

#include "search/time_allocation.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

// Past the opening rate: a middlegame position (fewer than 15 pawns) with White to move.
using test::MIDDLEGAME;

struct Allocation {
    const char* fen;
    std::int64_t wtime, btime, winc, binc;
    int movestogo;
    std::int64_t expected;
};

TEST(TimeAllocation, WorkedExamples) {
    const Allocation cases[] = {
        {START_FEN, 60000, -1, 0, 0, 0, 950},
        {MIDDLEGAME, 60000, -1, 0, 0, 0, 2950},
        {START_FEN, 60000, -1, 0, 0, 10, 5950},
        {MIDDLEGAME, 1000, -1, 500, 0, 0, 500},
        {MIDDLEGAME, 30, -1, 0, 0, 0, 10},
        {MIDDLEGAME, -1, 60000, 0, 0, 0, 10},  // White's clock not given
        // Black uses its own clock and increment.
        {"r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 b - - 0 1", 5, 60000, 0, 1000, 0, 3950},
        // Near tablebase range without tables: at most 4 pieces count, 40 moves to go.
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", 40000, -1, 0, 0, 0, 950},
        {"4k3/8/8/8/8/8/2PPP3/4K3 w - - 0 1", 40000, -1, 0, 0, 0, 1950},
    };
    for (const Allocation& c : cases) {
        Board b = test::board_from(c.fen);
        SearchLimits limits;
        limits.wtime = c.wtime;
        limits.btime = c.btime;
        limits.winc = c.winc;
        limits.binc = c.binc;
        limits.movestogo = c.movestogo;
        EXPECT_EQ(allocate_time(b, limits), c.expected) << c.fen << " wtime " << c.wtime;
    }
}

TEST(TimeAllocation, LongGamesAddToTheMovesToGo) {
    // 140 plies played after the set-up: 70 moves, so 20 + 10 moves to go.
    Board b = test::board_from("4k3/8/8/8/8/8/PPPPP3/4K3 w - - 0 1");
    for (int i = 0; i < 35; ++i) test::play_moves(b, "e1f1 e8f8 f1e1 f8e8");
    ASSERT_EQ(b.ply, 140);
    SearchLimits limits;
    limits.wtime = 30050;
    EXPECT_EQ(allocate_time(b, limits), 30050 / 30 - 50);
}

TEST(TimeAllocation, SettingsBelowOneAndHugeClocksAreSafe) {
    test::ConfigGuard guard;
    g_config.time_movestogo_middlegame = 0;
    Board b = test::board_from(MIDDLEGAME);
    SearchLimits limits;
    limits.wtime = 1000;
    EXPECT_EQ(allocate_time(b, limits), 950);  // divided by 1, capped by the clock
    g_config.time_movestogo_middlegame = 20;
    limits.wtime = INT64_MAX;
    limits.winc = INT64_MAX;
    const std::int64_t huge = allocate_time(b, limits);
    EXPECT_GT(huge, std::int64_t{1} << 39);
    EXPECT_LE(huge, MAX_CLOCK_MS);
    limits.winc = INT64_MIN;
    EXPECT_EQ(allocate_time(b, limits), MIN_MOVE_TIME_MS);
    g_config.time_critical_increment_multiplier = 2147483647;
    limits.wtime = 1000;
    limits.winc = INT64_MAX;
    EXPECT_EQ(allocate_time(b, limits), 950);
}

TEST(PredictiveRule, NextIterationMustFitThreeTimesTheLast) {
    using std::chrono::milliseconds;
    using std::chrono::nanoseconds;
    EXPECT_FALSE(next_iteration_fits(milliseconds(400), 1000));  // 1200 > 1000
    EXPECT_TRUE(next_iteration_fits(milliseconds(300), 1000));
    EXPECT_FALSE(next_iteration_fits(milliseconds(1), 2));
    EXPECT_TRUE(next_iteration_fits(nanoseconds(999999), 0));  // too short to predict
    EXPECT_FALSE(next_iteration_fits(nanoseconds(1999999), 2));  // counted in whole milliseconds: 1
    EXPECT_TRUE(next_iteration_fits(nanoseconds(1999999), 3));
}

}  // namespace
}  // namespace quarvel
