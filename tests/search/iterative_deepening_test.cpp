/*
 * Tests iterative_deepening through a fixture that clears the transposition table, sets a FEN and
 * records every per-iteration SearchResult passed to the callback. The tests check how many
 * iterations each depth limit gives, including 64 for a depth below one. They check that mate
 * scores and stops requested before or between iterations end the search early. Zero move time, a
 * full game history and a stop set in advance all return the first legal move without searching.
 * Afterwards the global abort and deadline flags must be clear, and a fixed depth-6 search must
 * print the same line after other searches and in a fresh child process of this binary.
 */
#include "search/iterative_deepening.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <sstream>
#include <vector>

#include "search/node_limits.h"
#include "search_test_support.h"
#include "tablebase_fixture.h"

namespace quarvel {
namespace {

using test::MIDDLEGAME;
using test::KIWIPETE;

class IterativeDeepening : public ::testing::Test {
protected:
    // Clearing the table before each test keeps node counts and chosen moves independent of
    // whichever test ran before.
    void SetUp() override { tt_clear(); }

    // Clears reports_ first so it holds only this call's iterations; the returned value is the
    // search's final result.
    SearchResult run(const std::string& fen, const SearchLimits& limits) {
        board_.set_fen(fen);
        reports_.clear();
        return iterative_deepening(board_, limits, [this](const SearchResult& r) { reports_.push_back(r); });
    }

    static SearchLimits depth(int d) {
        SearchLimits limits;
        limits.depth = d;
        return limits;
    }

    test::ConfigGuard guard_;
    Board board_;
    std::vector<SearchResult> reports_;
};

// Iteration i reports depth i + 1, so five reports cover depths 1 to 5. Each report's PV starts
// with its best move, and elapsed time never decreases between reports.
TEST_F(IterativeDeepening, ReportsEveryIterationUpToTheDepth) {
    const SearchResult r = run(MIDDLEGAME, depth(5));
    ASSERT_EQ(reports_.size(), 5u);
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        EXPECT_EQ(reports_[i].depth, static_cast<int>(i) + 1);
        EXPECT_GT(reports_[i].nodes, 0u);
        EXPECT_EQ(reports_[i].pv.front(), reports_[i].bestMove);
        if (i > 0) {
            EXPECT_GE(reports_[i].timeMs, reports_[i - 1].timeMs);
        }
    }
    // The final result must match the last report, and neither the abort flag nor the deadline
    // flag may be left set.
    EXPECT_EQ(r.depth, 5);
    EXPECT_EQ(r.bestMove, reports_.back().bestMove);
    EXPECT_EQ(r.nodes, reports_.back().nodes);
    EXPECT_FALSE(g_abort);
    EXPECT_FALSE(g_hasDeadline);
}

// Depths 0 and -3 both run all 64 iterations. The stalemated side has no move, so each iteration
// reports score 0 and MOVE_NONE.
TEST_F(IterativeDeepening, DepthBelowOneMeansSixtyFourIterations) {
    // A stalemate answers every iteration at once.
    for (int d : {0, -3}) {
        const SearchResult r = run("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", depth(d));
        EXPECT_EQ(reports_.size(), 64u);
        EXPECT_EQ(r.depth, 64);
        EXPECT_EQ(r.score, 0);
        EXPECT_EQ(r.bestMove, MOVE_NONE);
    }
}

// The checkmated side stops after one iteration with -SCORE_MATE. The mating side scores
// SCORE_MATE - 1, a mate one ply away, and stops before depth 10 with one report per iteration.
TEST_F(IterativeDeepening, MateScoresEndTheSearch) {
    const SearchResult mated = run("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", depth(10));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(mated.score, -SCORE_MATE);
    EXPECT_EQ(mated.bestMove, MOVE_NONE);

    const SearchResult mating = run("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", depth(10));
    EXPECT_EQ(mating.score, SCORE_MATE - 1);
    EXPECT_EQ(move_to_uci(mating.bestMove), "a1a8");
    EXPECT_EQ(static_cast<std::size_t>(mating.depth), reports_.size());
    EXPECT_LT(mating.depth, 10);
}

// Zero move time skips the search entirely: no reports, depth 0 and the first legal move. A mated
// or stalemated root still gets its exact score.
TEST_F(IterativeDeepening, ZeroMoveTimeGivesTheFirstLegalMove) {
    SearchLimits limits;
    limits.movetime = 0;
    const SearchResult r = run(START_FEN, limits);
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(r.bestMove, test::first_legal_move(board_));
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.depth, 0);
    EXPECT_FALSE(g_hasDeadline);
    EXPECT_EQ(run("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", limits).score, -SCORE_MATE);
    EXPECT_EQ(run("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", limits).score, 0);
}

// The stop is requested inside the sixth report's callback, so no seventh iteration starts. The
// result is the sixth report unchanged.
TEST_F(IterativeDeepening, StopAfterIterationSixStartsNoSeventh) {
    board_.set_fen(KIWIPETE);
    const SearchResult r = iterative_deepening(board_, depth(20), [this](const SearchResult& it) {
        reports_.push_back(it);
        if (it.depth == 6) request_stop();
    });
    ASSERT_EQ(reports_.size(), 6u);
    EXPECT_FALSE(g_abort);  // seen before the seventh began, so nothing was cut off
    EXPECT_EQ(r.depth, 6);
    EXPECT_EQ(r.bestMove, reports_.back().bestMove);
    EXPECT_EQ(r.nodes, reports_.back().nodes);
    EXPECT_EQ(r.timeMs, reports_.back().timeMs);
    EXPECT_EQ(r.pv, reports_.back().pv);
}

// Roots that count no node never poll: the stop must be seen between iterations,
// also under the largest depth limit.
TEST_F(IterativeDeepening, StopEndsSearchesWhoseRootCountsNoNode) {
    // Loaded tables let the queen-and-king root be answered without searching any node.
    test::LoadedTablebases tables;
    ASSERT_TRUE(tables.loaded());
    for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",    // stalemate
                            "4k3/8/8/8/8/8/8/3QK3 w - - 0 1",    // tablebase root
                            "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"}) {
        SCOPED_TRACE(fen);
        board_.set_fen(fen);
        // The previous pass's request_stop left the flag set; clearing it lets this root run its
        // first iterations.
        g_stopRequested = false;
        reports_.clear();
        const SearchResult r =
            iterative_deepening(board_, depth(std::numeric_limits<int>::max()), [this](const SearchResult& it) {
                reports_.push_back(it);
                if (it.depth == 3) request_stop();
                // Without the check the search would run on for 2^31 iterations.
                if (it.depth > 10) throw std::runtime_error("stop ignored");
            });
        EXPECT_EQ(reports_.size(), 3u);
        EXPECT_EQ(r.depth, 3);
        // Zero nodes confirms that none of these roots searched a node, so only the
        // between-iteration check could have ended them.
        EXPECT_EQ(r.nodes, 0u);
    }
}

// Once the history reaches GAME_PLY_FULL, every depth limit, including 0 and the largest int,
// answers the first legal move unsearched. The board's ply stays unchanged.
TEST_F(IterativeDeepening, AFullHistoryAnswersTheFirstLegalMoveUnsearched) {
    board_.set_fen(KIWIPETE);
    const Move first = test::first_legal_move(board_);
    test::move_to_history_ply(board_, GAME_PLY_FULL);
    for (int d : {0, 5, std::numeric_limits<int>::max()}) {
        reports_.clear();
        const SearchResult r = iterative_deepening(board_, depth(d), [this](const SearchResult& it) { reports_.push_back(it); });
        EXPECT_TRUE(reports_.empty()) << d;
        EXPECT_EQ(r.bestMove, first) << d;
        EXPECT_EQ(r.depth, 0) << d;
        EXPECT_EQ(board_.ply, GAME_PLY_FULL);
    }
}

// A stop requested before the call starts means no iteration runs, and the first legal move is
// returned.
TEST_F(IterativeDeepening, AStopBeforeTheStartIsHonoured) {
    request_stop();
    const SearchResult r = run(KIWIPETE, depth(8));
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(r.bestMove, test::first_legal_move(board_));
}

// A 30 ms move time must end a depth-300 search with a move and clear the deadline flag. A clock
// of wtime 200 alone must also yield a move.
TEST_F(IterativeDeepening, TimedSearchEndsWithAMove) {
    SearchLimits limits;
    limits.movetime = 30;
    limits.depth = 300;
    const SearchResult r = run(KIWIPETE, limits);
    EXPECT_NE(r.bestMove, MOVE_NONE);
    EXPECT_FALSE(g_hasDeadline);
    limits = SearchLimits{};
    limits.wtime = 200;
    EXPECT_NE(run(KIWIPETE, limits).bestMove, MOVE_NONE);
}

// Joins best move, score, nodes, depth and PV into one line, so two searches can be compared as
// text.
std::string result_line(const SearchResult& r) {
    std::ostringstream out;
    out << move_to_uci(r.bestMove) << " " << r.score << " " << r.nodes << " " << r.depth << " " << test::pv_text(r);
    return out.str();
}

std::string fixed_search_line() {
    Board b = test::board_from(KIWIPETE);
    return result_line(test::search_depth(b, 6));
}

TEST_F(IterativeDeepening, FixedDepthSearchIsRepeatable) {
    const std::string first = fixed_search_line();
    // Something else searched in between must not matter once the table is cleared.
    Board other = test::board_from(MIDDLEGAME);
    test::search_depth(other, 5);
    EXPECT_EQ(fixed_search_line(), first);
}

// Run by the test below in a fresh process of this binary.
TEST(DeterminismChild, DISABLED_PrintFixedSearch) { std::printf("RESULT %s\n", fixed_search_line().c_str()); }

TEST_F(IterativeDeepening, FixedDepthSearchIsTheSameInAnotherProcess) {
    // Reads the running executable's own path through /proc/self/exe, so this test needs Linux.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Quotes the path and runs only the disabled child test. Its stderr is discarded, so stdout
    // carries just gtest output and the RESULT line.
    const std::string command = "'" + self +
                                "' --gtest_also_run_disabled_tests "
                                "--gtest_filter=DeterminismChild.DISABLED_PrintFixedSearch 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    // A nonzero exit status from the child fails the test, with its output attached.
    ASSERT_EQ(::pclose(child), 0) << output;
    const auto at = output.find("RESULT ");
    ASSERT_NE(at, std::string::npos) << output;
    // The offset 7 skips "RESULT "; the length runs from there to the next newline, leaving
    // bestmove, score, nodes, depth and PV.
    EXPECT_EQ(output.substr(at + 7, output.find('\n', at) - at - 7), fixed_search_line());
}

}  // namespace
}  // namespace quarvel
