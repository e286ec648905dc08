// Limits, boards and tables that must neither crash nor hang the search.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "board/allocation_counter.h"
#include "eval/evaluate.h"
#include "search/negamax.h"
#include "search/search_context.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

using test::KIWIPETE;

// Each test gets a freshly reset context, and the table is cleared both before and after it, so
// entries stored here, the random ones included, never reach the next test.
class Robustness : public ::testing::Test {
protected:
    Robustness() : context_(std::make_unique<SearchContext>()) { reset_context(*context_); }
    void SetUp() override { tt_clear(); }
    void TearDown() override { tt_clear(); }

    // Searches one node with the full window at the given ply, with no excluded and no previous
    // move; nodes_ is zeroed first so it counts this call alone.
    int node(Board& board, int depth, int ply) {
        nodes_ = 0;
        return negamax(board, depth, -SCORE_INFINITE, SCORE_INFINITE, ply, nodes_, *context_, 0, MOVE_NONE, false,
                       MOVE_NONE);
    }

    test::ConfigGuard guard_;
    std::unique_ptr<SearchContext> context_;
    std::uint64_t nodes_ = 0;
};

// With depth 300 the callback counts one report per iteration, so 300 reports means every depth
// from 1 to 300 finished. Bare kings score 0, and the rook's back-rank mate is found at ply 1,
// giving SCORE_MATE - 1.
TEST_F(Robustness, DepthThreeHundred) {
    SearchLimits limits;
    limits.depth = 300;
    Board bare = test::board_from("8/8/3k4/8/8/3K4/8/8 w - - 0 1");
    int reports = 0;
    const SearchResult draw = iterative_deepening(bare, limits, [&reports](const SearchResult&) { ++reports; });
    EXPECT_EQ(reports, 300);
    EXPECT_EQ(draw.score, 0);
    Board mate = test::board_from("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    EXPECT_EQ(iterative_deepening(mate, limits, {}).score, SCORE_MATE - 1);
}

TEST_F(Robustness, NodesBeyondThePlyTablesAreLeaves) {
    Board quiet = test::board_from(KIWIPETE);
    Board check = test::board_from("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    // Filling the context with 0x33 bytes and copying it makes any write during the searches show
    // up in the memcmp below.
    std::memset(context_.get(), 0x33, sizeof *context_);
    const auto before = std::make_unique<SearchContext>(*context_);
    // At MAX_PLY and past it a node is a leaf: one node, the static score when quiet and 0 when in
    // check, with nothing written to the context or the table.
    for (int ply : {MAX_PLY, MAX_PLY + 50}) {
        EXPECT_EQ(node(quiet, 5, ply), evaluate(quiet, -SCORE_INFINITE, SCORE_INFINITE));
        EXPECT_EQ(nodes_, 1u);
        EXPECT_EQ(node(check, 5, ply), 0);
    }
    EXPECT_EQ(std::memcmp(before.get(), context_.get(), sizeof *context_), 0);
    EXPECT_EQ(g_tt.probe(quiet.keys[0].key), nullptr);
    // Just below the limit a deep request runs out of plies, not of patience.
    reset_context(*context_);
    // Three plies below the limit, a depth-300 request still searches a tree, and its root entry
    // holds depth 255, the top of the 8-bit range the depth field is filled with further down.
    node(quiet, 300, MAX_PLY - 3);
    EXPECT_GT(nodes_, 1u);
    ASSERT_NE(g_tt.probe(quiet.keys[0].key), nullptr);
    EXPECT_EQ(g_tt.probe(quiet.keys[0].key)->depth, 255);
}

// White has no king here: with White to move the result has no move and scores 0, while Black, who
// has one, finds a move; an empty board gives no move at all.
TEST_F(Robustness, KinglessBoards) {
    Board noKing = test::board_from("8/8/8/3k4/2p5/8/3PQ3/8 w - - 0 1");
    const SearchResult none = test::search_depth(noKing, 5);
    EXPECT_EQ(none.bestMove, MOVE_NONE);
    EXPECT_EQ(none.score, 0);
    // The side with a king searches against one without.
    noKing.set_fen("8/8/8/3k4/2p5/8/3PQ3/8 b - - 0 1");
    EXPECT_NE(test::search_depth(noKing, 5).bestMove, MOVE_NONE);
    Board empty = test::board_from("8/8/8/8/8/8/8/8 w - - 0 1");
    EXPECT_EQ(test::search_depth(empty, 3).bestMove, MOVE_NONE);
}

TEST_F(Robustness, HistoryNearTheGameLengthLimit) {
    for (int ply : {MAX_GAME_PLY - 6, MAX_GAME_PLY - 3, MAX_GAME_PLY - 2, MAX_GAME_PLY - 1}) {
        Board b = test::board_from(KIWIPETE);
        // Copies the top state and key to index ply and sets board.ply there, so the search starts
        // that deep in the game history.
        test::move_to_history_ply(b, ply);
        SearchResult r;
        EXPECT_NO_THROW(r = test::search_depth(b, 5)) << ply;
        EXPECT_EQ(b.ply, ply);
        // Up to MAX_GAME_PLY - 2 a full depth-5 search runs; above that the result is the first
        // legal move, with depth 0 and no nodes.
        if (ply <= MAX_GAME_PLY - 2) {
            EXPECT_NE(r.bestMove, MOVE_NONE) << ply;
            EXPECT_EQ(r.depth, 5) << ply;
        } else {
            // Nothing can be searched there: the first legal move, unsearched.
            Board fresh = test::board_from(KIWIPETE);
            EXPECT_EQ(r.bestMove, test::first_legal_move(fresh)) << ply;
            EXPECT_EQ(r.depth, 0) << ply;
            EXPECT_EQ(r.nodes, 0u) << ply;
        }
    }
}

TEST_F(Robustness, TableFullOfForeignEntries) {
    // The seeded generator makes the junk repeatable: random keys, scores, moves and depths, with
    // bounds limited to the values 1 to 3.
    std::mt19937_64 random(7);
    for (TTEntry& e : g_tt.entries) {
        e.key = random();
        e.score = static_cast<std::int16_t>(random());
        e.move = static_cast<Move>(random());
        e.depth = static_cast<std::uint8_t>(random());
        e.bound = static_cast<Bound>(1 + random() % 3);
    }
    // Entries under the real keys of the root and its children, with nonsense in them.
    Board b = test::board_from(KIWIPETE);
    ScoredMove moves[MAX_MOVES] = {};
    const int n = generate_legal(b, moves);
    // Depth 255 lets these entries pass any depth test, so the search must cope with their
    // nonsense scores and moves at the root and at every child.
    const auto poison = [&random](std::uint64_t key) {
        g_tt.store(key, static_cast<std::int16_t>(random()), 255, static_cast<Bound>(1 + random() % 3),
                   static_cast<Move>(random()));
    };
    poison(b.keys[b.ply].key);
    for (int i = 0; i < n; ++i) {
        b.do_move(moves[i].move);
        poison(b.keys[b.ply].key);
        b.undo_move();
    }
    g_stopRequested = false;
    SearchLimits limits;
    limits.depth = 6;
    const SearchResult r = iterative_deepening(b, limits, {});
    EXPECT_TRUE(std::any_of(moves, moves + n, [&r](const ScoredMove& m) { return m.move == r.bestMove; }));
    for (Move m : r.pv) EXPECT_NE(m, MOVE_NONE);
}

TEST_F(Robustness, TheTreeAllocatesNothing) {
    Board b = test::board_from(KIWIPETE);
    // The warm-up search keeps one-time table building out of the count, so the depth-6 search
    // must allocate nothing over more than 1000 nodes.
    node(b, 1, 1);  // first use of any lazily built table
    const long before = testing::allocation_count();
    node(b, 6, 1);
    EXPECT_EQ(testing::allocation_count(), before);
    EXPECT_GT(nodes_, 1000u);
}

}  // namespace
}  // namespace quarvel
