#include "search/negamax.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "search/search_context.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

using test::MIDDLEGAME;

class NodeSearch : public ::testing::Test {
protected:
    NodeSearch() : context_(std::make_unique<SearchContext>()) {}
    void SetUp() override { tt_clear(); }

    int search(const std::string& fen, int depth, int alpha, int beta, int ply = 1, Move excluded = MOVE_NONE) {
        board_.set_fen(fen);
        return search_here(depth, alpha, beta, ply, excluded);
    }

    int search_here(int depth, int alpha, int beta, int ply = 1, Move excluded = MOVE_NONE) {
        reset_context(*context_);
        nodes_ = 0;
        return negamax(board_, depth, alpha, beta, ply, nodes_, *context_, 0, excluded, false, MOVE_NONE);
    }

    const TTEntry* entry() const { return g_tt.probe(board_.keys[board_.ply].key); }

    test::ConfigGuard guard_;
    std::unique_ptr<SearchContext> context_;
    Board board_;
    std::uint64_t nodes_ = 0;
};

TEST_F(NodeSearch, MatesAndDrawsInCheck) {
    EXPECT_EQ(search("R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 3, -SCORE_INFINITE, SCORE_INFINITE, 5), 5 - SCORE_MATE);
    // A mate stays a mate whatever the fifty-move count...
    EXPECT_EQ(search("R5k1/5ppp/8/8/8/8/8/6K1 b - - 120 90", 3, -SCORE_INFINITE, SCORE_INFINITE, 5), 5 - SCORE_MATE);
    // ...while a check with an escape is a draw by it.
    EXPECT_EQ(search("R5k1/5pp1/8/8/8/8/8/6K1 b - - 120 90", 3, -SCORE_INFINITE, SCORE_INFINITE, 5), 0);
    EXPECT_EQ(search("6k1/5pp1/8/8/8/8/8/R5K1 w - - 100 90", 3, -SCORE_INFINITE, SCORE_INFINITE), 0);
    EXPECT_EQ(nodes_, 1u);
}

TEST_F(NodeSearch, RepetitionComesBeforeTheTable) {
    board_.set_fen(START_FEN);
    test::play_moves(board_, "g1f3 g8f6 f3g1 f6g8");
    g_tt.store(board_.keys[board_.ply].key, 555, 20, BOUND_EXACT, MOVE_NONE);
    EXPECT_EQ(search_here(5, -SCORE_INFINITE, SCORE_INFINITE, 4), 0);
    EXPECT_EQ(nodes_, 1u);
}

TEST_F(NodeSearch, TableCutOffsNeedDepthBoundAndNoExcludedMove) {
    board_.set_fen(MIDDLEGAME);
    const std::uint64_t key = board_.keys[0].key;
    const Move some = test::uci_move(board_, "a2a3");
    g_tt.store(key, 150, 7, BOUND_LOWER, MOVE_NONE);
    EXPECT_EQ(search_here(7, 99, 100), 150);
    EXPECT_EQ(nodes_, 1u);
    g_tt.store(key, 150, 7, BOUND_LOWER, MOVE_NONE);
    search_here(8, 99, 100);
    EXPECT_GT(nodes_, 1u);
    g_tt.store(key, 150, 7, BOUND_LOWER, MOVE_NONE);
    search_here(7, 99, 100, 1, some);
    EXPECT_GT(nodes_, 1u);
    // Without selective search the table still cuts.
    g_pruningEnabled = false;
    g_tt.store(key, 150, 7, BOUND_LOWER, MOVE_NONE);
    EXPECT_EQ(search_here(7, 99, 100), 150);
    // A stored mate is read back relative to this ply.
    g_tt.store(key, SCORE_MATE - 6, 9, BOUND_EXACT, MOVE_NONE);
    EXPECT_EQ(search_here(5, -SCORE_INFINITE, SCORE_INFINITE, 2), SCORE_MATE - 8);
}

TEST_F(NodeSearch, InternalIterativeReductionWithoutATableMove) {
    board_.set_fen(MIDDLEGAME);
    search_here(4, -SCORE_INFINITE, SCORE_INFINITE);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->depth, 3);
    tt_clear();
    search_here(3, -SCORE_INFINITE, SCORE_INFINITE);
    EXPECT_EQ(entry()->depth, 3);
    // With a table move (from a shallow entry that cannot cut) the depth is kept.
    tt_clear();
    g_tt.store(board_.keys[0].key, 0, 0, BOUND_UPPER, test::uci_move(board_, "a2a3"));
    search_here(4, -SCORE_INFINITE, SCORE_INFINITE);
    EXPECT_EQ(entry()->depth, 4);
    // Without selective search there is no reduction.
    tt_clear();
    g_pruningEnabled = false;
    search_here(4, -SCORE_INFINITE, SCORE_INFINITE);
    EXPECT_EQ(entry()->depth, 4);
}

TEST_F(NodeSearch, StoresTheBoundOfTheResult) {
    g_pruningEnabled = false;  // no pruning rule may return before the store
    board_.set_fen(MIDDLEGAME);
    const int exact = search_here(3, -SCORE_INFINITE, SCORE_INFINITE);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->bound, BOUND_EXACT);
    EXPECT_EQ(entry()->score, exact);
    tt_clear();
    EXPECT_LE(search_here(3, 5000, 5001), 5000);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->bound, BOUND_UPPER);
    tt_clear();
    EXPECT_GE(search_here(3, -5001, -5000), -5000);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->bound, BOUND_LOWER);
}

TEST_F(NodeSearch, VerificationSearchOfTheOnlyMoveFindsNothing) {
    // The excluded move is the only legal one: no move is searched.
    board_.set_fen("7k/8/6KP/8/8/8/8/8 b - - 0 1");
    const Move only = test::uci_move(board_, "h8g8");
    EXPECT_EQ(search_here(3, -10, -9, 1, only), -SCORE_INFINITE);
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->move, MOVE_NONE);
    EXPECT_EQ(entry()->bound, BOUND_UPPER);
}

class CutOffUpdates : public NodeSearch {
protected:
    // A depth-2 node at ply 7 that fails high on a mate, searched without pruning so
    // that no deeper White node touches White's tables.
    void fail_high(const std::string& fen, const std::string& prev) {
        g_pruningEnabled = false;
        g_config.king_threat_bonus_enabled = 0;
        board_.set_fen(fen);
        tt_clear();
        nodes_ = 0;
        const Move prevMove = make_move(string_to_square(prev.substr(0, 2)), string_to_square(prev.substr(2, 2)));
        negamax(board_, 2, 1000, 1001, 7, nodes_, *context_, 0, MOVE_NONE, false, prevMove);
    }
};

TEST_F(CutOffUpdates, QuietCutOffShiftsKillersRewardsAndPunishes) {
    reset_context(*context_);
    const char* fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
    board_.set_fen(fen);
    const Move kingMove = test::uci_move(board_, "g1f1");
    const Move mate = test::uci_move(board_, "a1a8");
    // The killer is tried first and fails low; the mate comes next by its history.
    context_->killers[7][0] = kingMove;
    context_->history[WHITE][move_from(kingMove)][move_to(kingMove)] = -HISTORY_CAP + 1;
    context_->history[WHITE][move_from(mate)][move_to(mate)] = HISTORY_CAP - 2;
    fail_high(fen, "f8g8");
    EXPECT_EQ(context_->killers[7][0], mate);
    EXPECT_EQ(context_->killers[7][1], kingMove);
    EXPECT_EQ(context_->history[WHITE][move_from(mate)][move_to(mate)], HISTORY_CAP);
    EXPECT_EQ(context_->history[WHITE][move_from(kingMove)][move_to(kingMove)], -HISTORY_CAP);
    EXPECT_EQ(context_->counterMoves[B_KING][62], mate);
    EXPECT_EQ(context_->captureHistory[W_ROOK][56][0], 0);

    // From empty tables: the mate gains d x d, the move tried before it loses half of that.
    reset_context(*context_);
    context_->killers[7][0] = kingMove;
    fail_high(fen, "f8g8");
    EXPECT_EQ(context_->history[WHITE][move_from(mate)][move_to(mate)], 4);
    EXPECT_EQ(context_->history[WHITE][move_from(kingMove)][move_to(kingMove)], -2);
}

TEST_F(CutOffUpdates, CaptureCutOffOnlyFeedsCaptureHistory) {
    reset_context(*context_);
    fail_high("r5k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "f8g8");
    EXPECT_EQ(context_->captureHistory[W_ROOK][56][ROOK], 4);
    EXPECT_EQ(context_->killers[7][0], MOVE_NONE);
    for (const auto& from : context_->history[WHITE])
        for (int value : from) EXPECT_EQ(value, 0);
}

// Stops the search at exactly the k-th node (k at most 65536): with the largest mask
// the poll looks at every 65536th count.
void stop_at_node(std::uint64_t& nodes, std::uint64_t k) {
    ASSERT_LE(k, std::uint64_t{MAX_TIME_CHECK_NODE_MASK} + 1);
    g_config.time_check_node_mask = MAX_TIME_CHECK_NODE_MASK;
    g_stopRequested = true;
    g_abort = false;
    nodes = std::uint64_t{MAX_TIME_CHECK_NODE_MASK} + 1 - k;
}

TEST_F(NodeSearch, AStopIsSeenWithinSixtyFiveThousandNodesWhateverTheMask) {
    struct Case {
        std::int32_t mask;
        std::uint64_t nodesAtStop;
    };
    const Case cases[] = {{127, 128},         {0, 1},
                          {65535, 65536},     {-1, 65536},
                          {65536, 65536},     {1 << 20, 65536},
                          {std::numeric_limits<std::int32_t>::min(), 65536}};
    for (const Case& c : cases) {
        g_config.time_check_node_mask = c.mask;
        g_stopRequested = true;
        g_abort = false;
        EXPECT_EQ(search(MIDDLEGAME, 20, -SCORE_INFINITE, SCORE_INFINITE), 0) << c.mask;
        EXPECT_TRUE(g_abort) << c.mask;
        EXPECT_EQ(nodes_, c.nodesAtStop) << c.mask;
    }
}

// Searches a depth-8 node whose planted table move is a singular candidate (deep enough,
// a lower bound), aborting it at spread node counts; whatever entry survives must be the
// planted one. Returns how many of the aborted searches left the slot empty.
int cleared_after_aborts(Board& board, SearchContext& context, std::uint64_t& nodes, int plantedScore) {
    board.set_fen("8/5k2/8/3p4/3P4/8/5K2/R7 w - - 0 1");
    const std::uint64_t key = board.keys[0].key;
    const Move ttMove = test::uci_move(board, "a1a7");
    const auto plant = [&] {
        tt_clear();
        g_tt.store(key, plantedScore, 10, BOUND_LOWER, ttMove);
    };
    const auto run = [&] {
        reset_context(context);
        negamax(board, 8, -SCORE_INFINITE, SCORE_INFINITE, 1, nodes, context, 0, MOVE_NONE, false, MOVE_NONE);
    };
    plant();
    g_stopRequested = false;
    g_abort = false;
    nodes = 0;
    run();
    const std::uint64_t total = nodes;
    EXPECT_GT(total, 20u);
    int cleared = 0;
    for (std::uint64_t k = 1; k < total; k += 1 + total / 40) {
        plant();
        stop_at_node(nodes, k);
        run();
        EXPECT_TRUE(g_abort) << k;
        const TTEntry* e = g_tt.probe(key);
        if (e == nullptr) {
            ++cleared;
            continue;
        }
        EXPECT_EQ(e->move, ttMove) << k;
        EXPECT_EQ(e->depth, 10) << k;
        EXPECT_EQ(e->bound, BOUND_LOWER) << k;
    }
    return cleared;
}

TEST_F(NodeSearch, AbortAfterASingularVerificationLeavesNoEntryOfIt) {
    // Far above the static score, the verification search is not pruned and stores its bound,
    // computed without the best move: an abort after it must not leave that bound behind.
    EXPECT_GT(cleared_after_aborts(board_, *context_, nodes_, 2000), 0);
}

TEST_F(NodeSearch, AbortAfterAVerificationThatStoredNothingKeepsTheEntry) {
    // Reduced to depth 0, the verification search is a quiescence search and stores nothing,
    // so the node's own entry is kept whenever the abort comes.
    g_config.singular_reduction_divisor = 100;
    EXPECT_EQ(cleared_after_aborts(board_, *context_, nodes_, 2000), 0);
    // Near the static score it fails high at once by reverse futility: nothing stored either.
    g_config.singular_reduction_divisor = 2;
    EXPECT_EQ(cleared_after_aborts(board_, *context_, nodes_, 0), 0);
}

}  // namespace
}  // namespace quarvel
