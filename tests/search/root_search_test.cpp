/*
 * Checks search_root one root position at a time: finished games, a single legal move, fail-high
 * and fail-low windows, an abort set in advance, tablebase roots and the reset of the search
 * context. SetUp clears the transposition table before each test, and ConfigGuard restores the
 * global settings and flags afterwards. root_entry probes the table under the current position's
 * key, so each test can check what search_root stored, or that it stored nothing. When a
 * RootScores list is passed, it collects one move-and-score pair per searched root move; nullptr
 * skips the list.
 */
#include "search/root_search.h"
#include "search/search_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "search_test_support.h"
#include "tablebase_fixture.h"

namespace quarvel {
namespace {

constexpr const char* CHECKMATED = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";
constexpr const char* STALEMATED = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
constexpr const char* KQVK = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
using test::MIDDLEGAME;

class RootSearch : public ::testing::Test {
protected:
    void SetUp() override { tt_clear(); }

    const TTEntry* root_entry() const { return g_tt.probe(board_.keys[board_.ply].key); }

    test::ConfigGuard guard_;
    Board board_;
};

// A mated root scores -SCORE_MATE, a stalemate scores 0, and neither returns a move, nodes, a PV
// or a table entry, though the requested depth is echoed.
TEST_F(RootSearch, FinishedGamesAnswerAtOnceWithoutAStore) {
    struct Case {
        const char* fen;
        int score;
    };
    for (const Case& c : {Case{CHECKMATED, -SCORE_MATE}, Case{STALEMATED, 0}}) {
        board_.set_fen(c.fen);
        const SearchResult r = search_root(board_, 4, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
        EXPECT_EQ(r.bestMove, MOVE_NONE) << c.fen;
        EXPECT_EQ(r.score, c.score) << c.fen;
        EXPECT_EQ(r.depth, 4);
        EXPECT_EQ(r.nodes, 0u);
        EXPECT_TRUE(r.pv.empty());
        EXPECT_EQ(root_entry(), nullptr);
    }
}

// Black's king has only h8g8, yet it is still searched rather than returned at once, and the root
// entry is exact and holds that move.
TEST_F(RootSearch, OneLegalMoveIsSearchedAndReturned) {
    board_.set_fen("7k/8/6KP/8/8/8/8/8 b - - 0 1");
    const SearchResult r = search_root(board_, 3, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
    EXPECT_EQ(move_to_uci(r.bestMove), "h8g8");
    EXPECT_GT(r.nodes, 0u);
    ASSERT_NE(root_entry(), nullptr);
    EXPECT_EQ(root_entry()->bound, BOUND_EXACT);
    EXPECT_EQ(root_entry()->move, r.bestMove);
}

TEST_F(RootSearch, RootScoresListEveryMoveInSearchOrder) {
    board_.set_fen(MIDDLEGAME);
    RootScores scores;
    const SearchResult r = search_root(board_, 3, -SCORE_INFINITE, SCORE_INFINITE, &scores);
    EXPECT_EQ(scores.size(), test::legal_move_count(board_));
    ASSERT_FALSE(scores.empty());
    // Only a move that raised alpha can be the best; ties go to the earlier move.
    const auto best = std::max_element(scores.begin(), scores.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(r.bestMove, best->first);
    EXPECT_EQ(r.score, best->second);
    EXPECT_EQ(r.pv.front(), r.bestMove);
    EXPECT_EQ(root_entry()->score, r.score);
    EXPECT_EQ(root_entry()->depth, 3);
}

// A beta of -20000 is below any real score, so the first move fails high, only one score is listed
// and the root stores a lower bound.
TEST_F(RootSearch, FailHighStopsAfterTheFirstMoveAndStoresALowerBound) {
    board_.set_fen(MIDDLEGAME);
    RootScores scores;
    const SearchResult r = search_root(board_, 2, -SCORE_INFINITE, -20000, &scores);
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_GE(r.score, -20000);
    EXPECT_EQ(root_entry()->bound, BOUND_LOWER);
}

// An alpha of 20000 is out of reach, so every move is listed and fails low, yet the move with the
// highest upper bound is still returned, and the root stores an upper bound.
TEST_F(RootSearch, FailLowKeepsTheBestUpperBoundAndStoresAnUpperBound) {
    board_.set_fen(MIDDLEGAME);
    RootScores scores;
    const SearchResult r = search_root(board_, 2, 20000, 20001, &scores);
    EXPECT_EQ(scores.size(), test::legal_move_count(board_));
    EXPECT_LE(r.score, 20000);
    EXPECT_NE(r.bestMove, MOVE_NONE);
    const auto best = std::max_element(scores.begin(), scores.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(r.bestMove, best->first);
    EXPECT_EQ(root_entry()->bound, BOUND_UPPER);
}

// With g_abort set before the call, only the root itself is counted: no move, -SCORE_INFINITE, an
// empty list and no store.
TEST_F(RootSearch, AbortBeforeTheFirstMoveLeavesNothing) {
    board_.set_fen(MIDDLEGAME);
    g_abort = true;
    RootScores scores;
    const SearchResult r = search_root(board_, 5, -SCORE_INFINITE, SCORE_INFINITE, &scores);
    EXPECT_EQ(r.bestMove, MOVE_NONE);
    EXPECT_EQ(r.score, -SCORE_INFINITE);
    EXPECT_EQ(r.nodes, 1u);
    EXPECT_TRUE(scores.empty());
    EXPECT_EQ(root_entry(), nullptr);
}

TEST_F(RootSearch, TablebaseRootsAreAnsweredWithoutNodes) {
    test::LoadedTablebases tables;
    ASSERT_TRUE(tables.loaded());
    struct Case {
        const char* fen;
        int score;
    };
    // White to move with the queen scores TB_WIN_SCORE, the same position with Black to move
    // scores -TB_WIN_SCORE, and king and knight against king scores 0; each answer has no nodes, a
    // one-move PV and no table entry.
    const Case cases[] = {{KQVK, TB_WIN_SCORE}, {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", -TB_WIN_SCORE},
                          {"4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", 0}};
    for (const Case& c : cases) {
        board_.set_fen(c.fen);
        const SearchResult r = search_root(board_, 7, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
        EXPECT_EQ(r.score, c.score) << c.fen;
        EXPECT_EQ(r.nodes, 0u);
        EXPECT_EQ(r.depth, 7);
        ASSERT_EQ(r.pv.size(), 1u);
        EXPECT_EQ(r.pv.front(), r.bestMove);
        EXPECT_EQ(root_entry(), nullptr);
    }
    // The runner's variant with a list searches instead.
    board_.set_fen(KQVK);
    RootScores scores;
    EXPECT_GT(search_root(board_, 2, -SCORE_INFINITE, SCORE_INFINITE, &scores).nodes, 0u);

    // Every iteration answers from the tables and is reported.
    int reports = 0;
    SearchLimits limits;
    limits.depth = 3;
    // Each of the three iterations reports zero nodes and a depth equal to its place in the run, 1
    // to 3.
    const SearchResult r = iterative_deepening(board_, limits, [&reports](const SearchResult& it) {
        ++reports;
        EXPECT_EQ(it.nodes, 0u);
        EXPECT_EQ(it.depth, reports);
    });
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(r.score, TB_WIN_SCORE);
}

TEST_F(RootSearch, ContextStartsFreshOnEveryCall) {
    // Two identical searches in a row see the same tables, so with an empty
    // transposition table both give the same tree.
    board_.set_fen(MIDDLEGAME);
    // Clearing the table between two identical searches leaves only the context as shared state,
    // so equal node counts and PVs show that none of it is carried over.
    const SearchResult first = search_root(board_, 4, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
    tt_clear();
    const SearchResult second = search_root(board_, 4, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.pv, second.pv);

    auto context = std::make_unique<SearchContext>();
    // Filling the context with 0x5a bytes before the reset lets each check below catch any field
    // the reset leaves unset, including entries at the high indices probed after the loop.
    std::memset(context.get(), 0x5a, sizeof *context);
    reset_context(*context);
    for (int p = 0; p < MAX_PLY; ++p) {
        EXPECT_EQ(context->staticEval[p], EVAL_NONE);
        EXPECT_EQ(context->pvLength[p], 0);
        EXPECT_EQ(context->killers[p][0], MOVE_NONE);
    }
    EXPECT_EQ(context->history[1][63][63], 0);
    EXPECT_EQ(context->captureHistory[15][63][6], 0);
    EXPECT_EQ(context->counterMoves[15][63], MOVE_NONE);
}

}  // namespace
}  // namespace quarvel
