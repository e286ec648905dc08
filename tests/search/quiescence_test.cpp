#include "search/quiescence.h"

#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

class Quiescence : public ::testing::Test {
protected:
    int search(const std::string& fen, int alpha = -SCORE_INFINITE, int beta = SCORE_INFINITE, int ply = 1) {
        board_.set_fen(fen);
        nodes_ = 0;
        return quiescence(board_, alpha, beta, ply, nodes_);
    }

    test::ConfigGuard guard_;
    Board board_;
    std::uint64_t nodes_ = 0;
};

constexpr const char* BACK_RANK_MATE = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";

TEST_F(Quiescence, MateAndDrawRules) {
    EXPECT_EQ(search(BACK_RANK_MATE, -SCORE_INFINITE, SCORE_INFINITE, 3), 3 - SCORE_MATE);
    // The fifty-move count comes first, even before a mate.
    EXPECT_EQ(search("R5k1/5ppp/8/8/8/8/8/6K1 b - - 100 80"), 0);
    EXPECT_EQ(search("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1"), 0);  // king and knight against king
    EXPECT_EQ(nodes_, 1u);
    board_.set_fen(START_FEN);
    test::play_moves(board_, "g1f3 g8f6 f3g1 f6g8");
    nodes_ = 0;
    EXPECT_EQ(quiescence(board_, -SCORE_INFINITE, SCORE_INFINITE, 4, nodes_), 0);
}

TEST_F(Quiescence, StandPatAboveBetaIsReturnedAsIs) {
    const char* fen = "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1";
    board_.set_fen(fen);
    const int eval = evaluate(board_, -1000, -900);
    EXPECT_GT(eval, -900);
    EXPECT_EQ(search(fen, -1000, -900), eval);
    EXPECT_EQ(nodes_, 1u);
}

TEST_F(Quiescence, LosingCapturesAreNotSearchedButEvenOnesAre) {
    // The queen could only take a defended pawn.
    const char* losing = "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1";
    board_.set_fen(losing);
    const int eval = evaluate(board_, -SCORE_INFINITE, SCORE_INFINITE);
    EXPECT_EQ(search(losing), eval);
    EXPECT_EQ(nodes_, 1u);
    // A knight for a pawn-defended knight is an even exchange, and is searched.
    search("4k3/8/2p5/3n4/8/4N3/8/4K3 w - - 0 1");
    EXPECT_GT(nodes_, 1u);
}

TEST_F(Quiescence, EvasionsIncludeQuietMovesAndFailSoft) {
    // In check from a rook: every evasion is tried, and the score can land below alpha.
    const int v = search("4k3/8/8/8/8/8/8/r3K3 w - - 0 1", 500, 600);
    EXPECT_LT(v, 500);
    EXPECT_GT(nodes_, 1u);
}

TEST_F(Quiescence, WithoutPruningTheStandPatUsesTheFullWindow) {
    g_pruningEnabled = false;
    g_config.lazy_eval_tier1_enabled = 1;
    const char* fen = "4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1";
    board_.set_fen(fen);
    const int full = evaluate(board_, -SCORE_INFINITE, SCORE_INFINITE);
    EXPECT_EQ(search(fen, -10, 10), full);
}

TEST_F(Quiescence, StopRequestIsSeenWhenTheCountHitsTheMask) {
    g_stopRequested = true;
    board_.set_fen(START_FEN);
    nodes_ = 127;
    EXPECT_EQ(quiescence(board_, -SCORE_INFINITE, SCORE_INFINITE, 1, nodes_), 0);
    EXPECT_TRUE(g_abort);
    EXPECT_EQ(nodes_, 128u);
    // Once aborted, every call returns at once.
    nodes_ = 5;
    EXPECT_EQ(quiescence(board_, -SCORE_INFINITE, SCORE_INFINITE, 1, nodes_), 0);
    EXPECT_EQ(nodes_, 6u);
}

TEST(SortCapturesBySee, BestExchangeFirst) {
    Board b = test::board_from("4k3/8/2p5/1r1q4/8/2N5/8/4K3 w - - 0 1");
    ScoredMove moves[MAX_MOVES] = {};
    const int n = generate_legal(b, moves, true);
    ASSERT_EQ(n, 2);
    sort_captures_by_see(b, moves, n);
    EXPECT_EQ(move_to_uci(moves[0].move), "c3d5");
    EXPECT_EQ(moves[0].score, 1005 - 336);
    EXPECT_EQ(moves[1].score, 503 - 336);
}

}  // namespace
}  // namespace quarvel
