/*
 * Tests how syzygy_probe_search and syzygy_root_probe turn tablebase answers into engine scores
 * and moves, with the embedded tables loaded before every test. Tree probes score from the side to
 * move and take the ply off wins and losses. The root probe gives unadjusted scores, a legal best
 * move and a one-move principal variation. Refusal cases check which positions each probe
 * declines, and that declined calls leave their outputs as they were. The decoding test builds
 * packed result words by hand for syzygy_result_move.
 */
#include <tbprobe.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/board.h"
#include "board/movegen.h"
#include "board/scores.h"
#include "tablebase/tb_probe.h"
#include "tb_test_support.h"

namespace quarvel {
namespace {

// White queen and king against a lone king: white wins whichever side is to move.
constexpr const char* KQVK_WHITE_TO_MOVE = "4k3/8/8/8/8/8/8/3QK3 w - - 0 1";
constexpr const char* KQVK_BLACK_TO_MOVE = "4k3/8/8/8/8/8/8/3QK3 b - - 0 1";
// Only the en-passant capture wins: without it the position is a draw.
constexpr const char* EP_WIN = "8/8/8/Pp6/8/8/8/K1k5 w - b6 0 1";
constexpr const char* EP_WIN_WITHOUT_EP = "8/8/8/Pp6/8/8/8/K1k5 w - - 0 1";

class TablebaseProbe : public ::testing::Test {
protected:
    // Reloads the embedded tables for each test, since NothingLoadedRefusesBoth unloads them.
    void SetUp() override { test::load_embedded_tables(); }

    // Resets the shared board and returns it, so each call discards the previous position.
    Board& board(const char* fen) {
        board_.set_fen(fen);
        return board_;
    }

    // Checks against the legal moves of whatever position board_ holds now, so it must follow the
    // matching board() call.
    bool is_legal(Move m) {
        ScoredMove moves[MAX_MOVES] = {};
        const int n = generate_legal(board_, moves);
        return std::any_of(moves, moves + n, [m](const ScoredMove& sm) { return sm.move == m; });
    }

    Board board_;
};

struct TreeCase {
    const char* fen;
    int ply;
    int score;
};

class TreeProbe : public TablebaseProbe, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(TreeProbe, ScoresFromTheSideToMoveWithPly) {
    const TreeCase c = GetParam();
    // A sentinel that a successful probe must overwrite.
    int score = 12345;
    ASSERT_TRUE(syzygy_probe_search(board(c.fen), c.ply, score)) << c.fen;
    EXPECT_EQ(score, c.score) << c.fen << " at ply " << c.ply;
}

// At ply 5 a win scores 19995, and at ply 7 a loss scores -19993: one point comes off the
// magnitude for each ply. The rook endings are draws at any ply. The pawn position scores 19999 at
// ply 1 only when en passant is allowed.
INSTANTIATE_TEST_SUITE_P(
    Positions, TreeProbe,
    ::testing::Values(TreeCase{KQVK_WHITE_TO_MOVE, 0, TB_WIN_SCORE}, TreeCase{KQVK_WHITE_TO_MOVE, 5, 19995},
                      TreeCase{KQVK_BLACK_TO_MOVE, 5, -19995}, TreeCase{"3qk3/8/8/8/8/8/8/4K3 w - - 0 1", 0, -20000},
                      TreeCase{"k7/8/8/2r5/8/8/5R2/7K w - - 0 1", 3, 0},
                      TreeCase{"k7/8/8/2r5/8/8/5R2/7K b - - 0 1", 4, 0},
                      TreeCase{"8/8/3k4/8/8/3K4/R7/7r w - - 0 1", 2, 0},
                      TreeCase{"4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", 7, -19993},
                      TreeCase{EP_WIN, 1, 19999}, TreeCase{EP_WIN_WITHOUT_EP, 1, 0}));

// Whether each of the two probes is expected to answer for the position.
struct RefusalCase {
    const char* fen;
    bool treeAnswers;
    bool rootAnswers;
};

class Refusal : public TablebaseProbe, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, LeavesOutputsUntouched) {
    const RefusalCase c = GetParam();
    // Sentinels that a refused call must leave as they are.
    int score = 12345;
    EXPECT_EQ(syzygy_probe_search(board(c.fen), 3, score), c.treeAnswers) << c.fen;
    if (!c.treeAnswers) {
        EXPECT_EQ(score, 12345);
    }
    SearchResult result;
    result.score = 777;
    // A dummy one-move line that a refused root probe must not clear.
    result.pv = {make_move(1, 2)};
    EXPECT_EQ(syzygy_root_probe(board(c.fen), result), c.rootAnswers) << c.fen;
    if (!c.rootAnswers) {
        EXPECT_EQ(result.score, 777);
        EXPECT_EQ(result.pv.size(), 1u);
        // bestMove stays at the value a fresh SearchResult holds.
        EXPECT_EQ(result.bestMove, MOVE_NONE);
    }
}

// The tree probe declines a nonzero halfmove clock while the root probe answers. Positions without
// legal moves are the reverse. Castling rights or more than four pieces make both probes decline.
INSTANTIATE_TEST_SUITE_P(
    Positions, Refusal,
    ::testing::Values(RefusalCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", false, false},     // castling rights
                      RefusalCase{"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", false, false},     // castling rights
                      RefusalCase{"4k3/8/8/8/8/8/PP6/3QK3 w - - 0 1", false, false},   // five pieces
                      RefusalCase{"4k3/8/8/8/8/8/P7/3QK3 w - - 0 1", true, true},      // four pieces
                      RefusalCase{"4k3/8/8/8/8/8/8/3QK3 w - - 5 1", false, true},      // halfmove clock
                      RefusalCase{"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", true, false},      // checkmated
                      RefusalCase{"k7/8/1Q6/8/8/8/8/7K b - - 0 1", true, false}));     // stalemated

TEST_F(TablebaseProbe, RootProbeOfWonPositionGivesWinningLegalMove) {
    Board& b = board(KQVK_WHITE_TO_MOVE);
    // The probe must leave the board exactly as it found it.
    const std::string fenBefore = b.to_fen();
    SearchResult result;
    // Stale values: nodes and depth must be reset, timeMs must be kept, and the line must be
    // replaced.
    result.nodes = 99;
    result.depth = 7;
    result.timeMs = 1234;
    result.pv = {make_move(1, 2), make_move(3, 4)};
    ASSERT_TRUE(syzygy_root_probe(b, result));
    EXPECT_EQ(b.to_fen(), fenBefore);
    EXPECT_EQ(result.score, TB_WIN_SCORE);
    EXPECT_EQ(result.nodes, 0u);
    EXPECT_EQ(result.depth, 0);
    EXPECT_EQ(result.timeMs, 1234u);
    ASSERT_EQ(result.pv.size(), 1u);
    EXPECT_EQ(result.pv[0], result.bestMove);
    ASSERT_TRUE(is_legal(result.bestMove));

    // After the best move the opponent is to move and must be lost, which shows the move kept the
    // win.
    b.do_move(result.bestMove);
    SearchResult reply;
    ASSERT_TRUE(syzygy_root_probe(b, reply));
    EXPECT_EQ(reply.score, -TB_WIN_SCORE) << "the move must keep the win";
}

TEST_F(TablebaseProbe, RootProbeScoresLossAndDrawWithoutPly) {
    SearchResult lost;
    ASSERT_TRUE(syzygy_root_probe(board(KQVK_BLACK_TO_MOVE), lost));
    // Root scores carry no ply, so the loss is exactly the negated win score.
    EXPECT_EQ(lost.score, -TB_WIN_SCORE);
    EXPECT_TRUE(is_legal(lost.bestMove));
    SearchResult drawn;
    // A halfmove clock of 37 is accepted at the root, and the draw still scores 0.
    ASSERT_TRUE(syzygy_root_probe(board("k7/8/8/2r5/8/8/5R2/7K w - - 37 60"), drawn));
    EXPECT_EQ(drawn.score, 0);
    EXPECT_TRUE(is_legal(drawn.bestMove));
}

struct RootMoveCase {
    const char* fen;
    Move move;
};

class RootMove : public TablebaseProbe, public ::testing::WithParamInterface<RootMoveCase> {};

TEST_P(RootMove, SpecialMovesComeBackAsEngineMoves) {
    const RootMoveCase c = GetParam();
    SearchResult result;
    ASSERT_TRUE(syzygy_root_probe(board(c.fen), result)) << c.fen;
    EXPECT_EQ(result.bestMove, c.move) << c.fen;
    EXPECT_TRUE(is_legal(result.bestMove)) << c.fen;
}

// a1 0, h1 7, a8 56: square = rank * 8 + file.
INSTANTIATE_TEST_SUITE_P(
    Positions, RootMove,
    ::testing::Values(
        RootMoveCase{"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", make_move(52, 60, PROMOTION, 3)},     // e8=Q
        RootMoveCase{"8/1P6/8/8/8/8/8/5K1k w - - 0 1", make_move(49, 57, PROMOTION, 2)},     // b8=R, Q stalemates
        RootMoveCase{"8/P1r5/1k6/8/8/8/8/K7 w - - 0 1", make_move(48, 56, PROMOTION, 0)},    // a8=N+ fork
        RootMoveCase{EP_WIN, make_move(32, 41, EN_PASSANT)}));                              // axb6 e.p.

// Assembles a root result word: wdl in bits 0-3, the target square in bits 4-9, the origin square
// in bits 10-15, the promotion code in bits 16-18 and the en-passant flag in bit 19. Bits 20-22
// are set as well.
unsigned packed(unsigned from, unsigned to, unsigned promotes, unsigned ep, unsigned wdl) {
    return wdl | to << 4 | from << 10 | promotes << 16 | ep << 19 | 7u << 20;
}

TEST(TablebaseMoveDecoding, KindAndPromotionIndex) {
    // 12 to 28 is e2-e4, a plain move with no kind.
    EXPECT_EQ(syzygy_result_move(packed(12, 28, 0, 0, 4)), make_move(12, 28));
    // Library promotion codes 1 to 4 map to engine indices 3 down to 0.
    EXPECT_EQ(syzygy_result_move(packed(52, 60, 1, 0, 4)), make_move(52, 60, PROMOTION, 3));
    EXPECT_EQ(syzygy_result_move(packed(52, 61, 2, 0, 2)), make_move(52, 61, PROMOTION, 2));
    EXPECT_EQ(syzygy_result_move(packed(11, 3, 3, 0, 0)), make_move(11, 3, PROMOTION, 1));
    EXPECT_EQ(syzygy_result_move(packed(11, 2, 4, 0, 3)), make_move(11, 2, PROMOTION, 0));
    EXPECT_EQ(syzygy_result_move(packed(36, 43, 0, 1, 4)), make_move(36, 43, EN_PASSANT));
    EXPECT_EQ(syzygy_result_move(packed(27, 18, 1, 1, 4)), make_move(27, 18, EN_PASSANT)) << "e.p. wins over bits 16-18";
    // Code 6 lies outside 1 to 4 and comes back as index 0.
    EXPECT_EQ(syzygy_result_move(packed(48, 56, 6, 0, 4)), make_move(48, 56, PROMOTION, 0));
}

TEST_F(TablebaseProbe, NothingLoadedRefusesBoth) {
    {
        test::SilenceLibraryOutput quiet;
        // Pointing the library at a folder with no tables leaves it with nothing loaded.
        tb_init((test::own_temp_root() / "no_tables_here").c_str());
    }
    ASSERT_EQ(TB_LARGEST, 0u);
    int score = 5;
    EXPECT_FALSE(syzygy_probe_search(board(KQVK_WHITE_TO_MOVE), 0, score));
    // The refused tree probe keeps the score it was given.
    EXPECT_EQ(score, 5);
    SearchResult result;
    EXPECT_FALSE(syzygy_root_probe(board(KQVK_WHITE_TO_MOVE), result));
    // Loading again makes the probe answer, so the refusal came only from the empty library.
    test::load_embedded_tables();
    EXPECT_TRUE(syzygy_probe_search(board(KQVK_WHITE_TO_MOVE), 0, score));
}

}  // namespace
}  // namespace quarvel
