/*
 * Tests evaluate and compute_phase on whole positions. The checks cover side-to-move symmetry, the
 * Kaufman minor-piece adjustment, phase weights, the truncating blend and the two lazy exits gated
 * by phase and window. They also cover clamping to EVAL_LIMIT, positions only set_fen allows, the
 * mobility of a seventeenth knight, and that an evaluation makes no heap allocation. The fixture
 * restores g_config after each test, so tests change the global freely. The counting operator new
 * below serves the whole test binary.
 */
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "eval/eval_state.h"
#include "eval_test_support.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of the test binary, so that one evaluation can be shown to make none.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, so a zero-size request asks for one byte to keep null meaning
    // failure only.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The sized delete is replaced as well, so everything from the counting new goes back through
// free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace quarvel {
namespace {

using evaltest::full_eval;
using evaltest::switch_off_every_term;
using evaltest::with_side;

class EvalFrameTest : public evaltest::ConfigRestoringTest {
protected:
    // One board is reused for every call in a test, so its pawn cache can keep entries from
    // earlier positions.
    Board board;

    int eval_fen(const std::string& fen, int alpha = -SCORE_INFINITE, int beta = SCORE_INFINITE) {
        board.set_fen(fen);
        return evaluate(board, alpha, beta);
    }

    const PawnEntry& slot_of_current() const {
        // The pawn-cache slot for the current position is the pawn key masked by pawnTableMask.
        // The tests read valid and key to see whether pawn terms were computed and stored.
        return board.pawnTable[board.keys[board.ply].pawnKey & board.pawnTableMask];
    }

    // With every piece-square table at zero, the score comes from material and from any terms left
    // on.
    static void zero_tables() {
        EngineConfig& c = g_config;
        for (std::int32_t* table : {c.pst_pawn_mg, c.pst_pawn_eg, c.pst_knight_mg, c.pst_knight_eg,
                                    c.pst_bishop_mg, c.pst_bishop_eg, c.pst_rook_mg, c.pst_rook_eg,
                                    c.pst_queen_mg, c.pst_queen_eg, c.pst_king_mg, c.pst_king_eg})
            for (int sq = 0; sq < 64; ++sq) table[sq] = 0;
    }
};

TEST_F(EvalFrameTest, StartPositionIsZeroForEitherSide) {
    EXPECT_EQ(eval_fen(START_FEN), 0);
    EXPECT_EQ(eval_fen(with_side(START_FEN, 'b')), 0);
}

TEST_F(EvalFrameTest, SideToMoveOnlyFlipsTheSign) {
    const char* fens[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1",
        "6k1/5ppp/8/8/8/8/1B3PPP/6K1 w - - 0 1",
    };
    for (const char* fen : fens) {
        const int white = eval_fen(fen);
        // The score is always from the mover's point of view, so passing the move to Black must
        // negate it exactly.
        EXPECT_EQ(eval_fen(with_side(fen, 'b')), -white) << fen;
    }
}

TEST_F(EvalFrameTest, KnightAndBishopValuesFollowThePawnCount) {
    switch_off_every_term();
    zero_tables();
    struct Case {
        const char* fen;
        int kaufman;
        int expected;
    };
    // Symmetric pawns cancel, so the score is the lone minor piece's value.
    const Case cases[] = {
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K2N w - - 0 1", 1, 336},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K2B w - - 0 1", 1, 310},
        {"4k3/ppppp3/8/8/8/8/PPPPP3/4K2N w - - 0 1", 1, 300},
        {"4k3/ppppp3/8/8/8/8/PPPPP3/4K2B w - - 0 1", 1, 346},
        {"4k3/ppppp3/8/8/8/8/PPPPP3/4K2N w - - 0 1", 0, 336},
        {"4k3/ppppp3/8/8/8/8/PPPPP3/4K2B w - - 0 1", 0, 310},
    };
    // The knight and bishop values here come from the Kaufman case. With 10 pawns on the board, 6
    // fewer than the base of 16, the knight loses 6 x 6 = 36 (336 to 300) and the bishop gains 36
    // (310 to 346). With the switch off, both keep their base values.
    for (const Case& c : cases) {
        g_config.kaufman_enabled = c.kaufman;
        EXPECT_EQ(eval_fen(c.fen), c.expected) << c.fen << " kaufman " << c.kaufman;
    }
}

TEST_F(EvalFrameTest, PhaseSumsPieceWeightsAndStopsAtTheFullSet) {
    struct Case {
        const char* fen;
        int phase;
    };
    // A rook adds 2, and pawns and kings add nothing. The last two cases hold more than a full set
    // of pieces and are capped at 24.
    const Case cases[] = {
        {START_FEN, 24},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 0},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 2},
        {"qqqqk3/8/8/8/8/8/8/QQQQK1NB w - - 0 1", 24},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/QQQQKQQQ w - - 0 1", 24},
    };
    for (const Case& c : cases) {
        board.set_fen(c.fen);
        EXPECT_EQ(compute_phase(board), c.phase) << c.fen;
    }
}

TEST_F(EvalFrameTest, BlendTruncatesTowardZeroForBothSigns) {
    switch_off_every_term();
    zero_tables();
    g_config.kaufman_enabled = 0;
    g_config.material_knight = 0;
    for (int sq = 0; sq < 64; ++sq) {
        g_config.pst_knight_mg[sq] = 1;
        g_config.pst_knight_eg[sq] = 2;
    }
    // One knight: phase 1, blended sum 1 * 1 + 23 * 2 = 47 for its owner.
    EXPECT_EQ(eval_fen("4k1n1/8/8/8/8/8/8/4K3 w - - 0 1"), -1);
    EXPECT_EQ(eval_fen("4k1n1/8/8/8/8/8/8/4K3 b - - 0 1"), 1);
    EXPECT_EQ(eval_fen("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1"), 1);
    EXPECT_EQ(eval_fen("4k3/8/8/8/8/8/8/4K1N1 b - - 0 1"), -1);
}

// White far ahead, phase 10, no pair and no imbalance pattern.
const char* const LAZY_FEN = "r3k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQK3 w - - 0 1";

TEST_F(EvalFrameTest, TierOneExitReturnsMaterialAndTablesWithoutTouchingThePawnCache) {
    Board reference;
    switch_off_every_term();
    g_config.lazy_eval_enabled = 0;
    reference.set_fen(LAZY_FEN);
    // With lazy exits off and every term off, this is material plus tables, the value the first
    // exit should return.
    const int materialOnly = full_eval(reference);
    // The defaults are restored before the run under test. The first exit is off by default, so it
    // is switched on next.
    g_config = EngineConfig{};

    g_config.lazy_eval_tier1_enabled = 1;
    board.set_fen(LAZY_FEN);
    // The slot must start empty, otherwise an empty slot after the call would prove nothing.
    ASSERT_EQ(slot_of_current().valid, 0);
    EXPECT_EQ(evaluate(board, -10, 10), materialOnly);
    // The slot is still empty, so the exit came before any pawn-structure work.
    EXPECT_EQ(slot_of_current().valid, 0);
    // Black to move: the same blend negated, fired on the alpha side.
    board.set_fen(with_side(LAZY_FEN, 'b'));
    EXPECT_EQ(evaluate(board, -10, 10), -materialOnly);
    EXPECT_EQ(slot_of_current().valid, 0);
}

TEST_F(EvalFrameTest, TierTwoExitReturnsTheScoreAfterThePawnTerms) {
    Board reference;
    switch_off_every_term();
    g_config.pawn_structure_enabled = 1;
    g_config.lazy_eval_enabled = 0;
    reference.set_fen(LAZY_FEN);
    const int afterPawns = full_eval(reference);
    g_config = EngineConfig{};

    // With the full window no exit fires, so the full score differs from the score after the pawn
    // terms. With -10..10, the default settings take the second exit.
    EXPECT_NE(eval_fen(LAZY_FEN), afterPawns);
    EXPECT_EQ(eval_fen(LAZY_FEN, -10, 10), afterPawns);
    // A valid slot keyed to this position shows the pawn terms ran and stored their entry before
    // the exit.
    EXPECT_EQ(slot_of_current().valid, 1);
    EXPECT_EQ(slot_of_current().key, board.keys[board.ply].pawnKey);
}

TEST_F(EvalFrameTest, ExitsStayShutBelowTheirPhaseOrWhenSwitchedOff) {
    g_config.lazy_eval_tier1_enabled = 1;
    const char* lowPhase = "4k3/pppppppp/8/8/8/8/PPPPPPPP/3QK3 w - - 0 1";
    // A lone queen leaves the phase below the default minimum, so the narrow window changes
    // nothing.
    EXPECT_EQ(eval_fen(lowPhase, -10, 10), eval_fen(lowPhase));

    // With lazy_eval_enabled off, no exit fires even though the first tier is still switched on.
    g_config.lazy_eval_enabled = 0;
    EXPECT_EQ(eval_fen(LAZY_FEN, -10, 10), eval_fen(LAZY_FEN));

    g_config.lazy_eval_enabled = 1;
    // LAZY_FEN is at phase 10, so a minimum of 11 keeps both exits shut.
    g_config.lazy_eval_min_phase = 11;
    EXPECT_EQ(eval_fen(LAZY_FEN, -10, 10), eval_fen(LAZY_FEN));
}

TEST_F(EvalFrameTest, EveryReturnPathIsClampedOutsideMateAndTablebaseScores) {
    // Pins the limit so the clamped result below is a known number.
    ASSERT_EQ(EVAL_LIMIT, 19753);
    // Three queens at 25000 each put the raw score far beyond the limit on every path.
    g_config.material_queen = 25000;
    const std::string fen = "4k3/8/8/8/8/8/8/QQQK4 w - - 0 1";  // phase 12
    const std::string mirrored = evaltest::mirror_fen(fen);
    struct Setting {
        int tier1, tier2, alpha, beta;
    };
    const Setting settings[] = {
        {0, 0, -SCORE_INFINITE, SCORE_INFINITE},  // full evaluation
        {1, 0, -10, 10},                          // first exit
        {0, 1, -10, 10},                          // second exit
    };
    for (const Setting& s : settings) {
        g_config.lazy_eval_tier1_enabled = s.tier1;
        g_config.lazy_eval_tier2_enabled = s.tier2;
        // The same clamp must hold from both sides to move and with the colours mirrored, for the
        // full path and for each exit.
        EXPECT_EQ(eval_fen(fen, s.alpha, s.beta), EVAL_LIMIT);
        EXPECT_EQ(eval_fen(with_side(fen, 'b'), s.alpha, s.beta), -EVAL_LIMIT);
        EXPECT_EQ(eval_fen(mirrored, s.alpha, s.beta), EVAL_LIMIT);
        EXPECT_EQ(eval_fen(with_side(mirrored, 'w'), s.alpha, s.beta), -EVAL_LIMIT);
    }
}

TEST_F(EvalFrameTest, PositionsBeyondTheRulesEvaluateSafely) {
    const char* fens[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "4k3/8/8/8/8/8/8/8 w - - 0 1",
        "8/8/8/8/8/8/8/4K3 b - - 0 1",
        "8/pppppppp/8/8/8/8/PPPPPPPP/8 w - - 0 1",
        "qqqqqqqq/qq6/8/8/8/8/QQ6/QQQQQQQQ w - - 0 1",
        "PPPPPPPP/8/8/4k3/8/8/8/pppppppp w - - 0 1",
        "pppppppp/PPPPPPPP/pppppppp/PPPPPPPP/pppppppp/PPPPPPPP/pppppppp/PPPPPPPP b - - 0 1",
        "NNNNNNNN/NNNNNNNN/N7/8/8/8/nnnnnnnn/nnnnnnnn w - - 0 1",
        "BBBBBBBB/RRRRRRRR/QQQQQQQQ/KKKKKKKK/kkkkkkkk/qqqqqqqq/rrrrrrrr/bbbbbbbb w - - 0 1",
        "K7/8/8/8/8/8/8/7k w - e3 0 1",
    };
    g_config.lazy_eval_tier1_enabled = 1;
    for (const char* fen : fens) {
        for (char side : {'w', 'b'}) {
            board.set_fen(with_side(fen, side));
            // A window of 0 gives alpha == beta == 0, the narrowest bound the exits can meet.
            for (int window : {SCORE_INFINITE, 10, 0}) {
                const int score = evaluate(board, -window, window);
                EXPECT_LE(score, EVAL_LIMIT) << fen;
                EXPECT_GE(score, -EVAL_LIMIT) << fen;
            }
        }
    }
}

TEST_F(EvalFrameTest, SeventeenthKnightStillCountsForMobility) {
    // Sixteen knights on ranks 1 and 2 reach 40 free squares, the one on h5 four more.
    const std::string fen = "8/K1k5/8/7N/8/8/NNNNNNNN/NNNNNNNN w - - 0 1";
    // Every other mobility weight is zero, so only knight mobility changes between the two
    // evaluations.
    for (std::int32_t* w : {&g_config.mobility_bishop_mg, &g_config.mobility_bishop_eg,
                            &g_config.mobility_rook_mg, &g_config.mobility_rook_eg,
                            &g_config.mobility_queen_mg, &g_config.mobility_queen_eg})
        *w = 0;
    g_config.mobility_knight_mg = 0;
    g_config.mobility_knight_eg = 0;
    const int without = eval_fen(fen);
    g_config.mobility_knight_mg = 1;
    // With both weights at 1, the blend gives 1 per free square whatever the phase, so the
    // difference counts squares: 40 + 4 = 44.
    g_config.mobility_knight_eg = 1;
    EXPECT_EQ(eval_fen(fen) - without, 44);
}

TEST_F(EvalFrameTest, EvaluationAllocatesNothing) {
    board.set_fen("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1");
    // The count is read after set_fen, so only the two evaluations are measured.
    const long before = g_allocations.load();
    const int first = full_eval(board);  // fills the pawn slot
    const int second = full_eval(board);
    EXPECT_EQ(g_allocations.load(), before);
    // The second call can use the pawn entry stored by the first, and it must give the same score.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace quarvel
