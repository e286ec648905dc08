/*
 * Exercises the board's query methods on positions built from FEN strings or from played move
 * strings. Some tests overwrite fields of a state record (keys[0], states[n]) to show which stored
 * data a query reads instead of recomputing. Insufficient material runs as a parameterised suite,
 * one MaterialCase row per position.
 */
#include <gtest/gtest.h>

#include "board_test_util.h"

namespace quarvel {
namespace {

using testing::board_from;
using testing::play;

Square sq(const char* text) { return string_to_square(text); }

TEST(Queries, CheckersAreCachedPerRecord) {
    Board b;
    EXPECT_EQ(b.checkers(), 0u);
    // A fresh board has already filled the checkers cache in its first key record, so checkers()
    // only reads it.
    EXPECT_TRUE(b.keys[0].checkersValid);
    // A stale cache entry is returned as is: proof that the second call does not recompute.
    b.keys[0].checkers = square_bb(sq("e4"));
    EXPECT_EQ(b.checkers(), square_bb(sq("e4")));
    // compute_checkers bypasses the cache and works from the position, so it still gives the true
    // answer of zero.
    EXPECT_EQ(b.compute_checkers(), 0u);
}

TEST(Queries, CheckersAfterMovesAndUndo) {
    Board b;
    play(b, "e2e4 f7f6 d1h5");
    // After e4 f6, the queen on h5 checks the e8 king along the open diagonal.
    EXPECT_EQ(b.checkers(), square_bb(sq("h5")));
    // Undo returns to the earlier record, whose stored checkers are empty.
    b.undo_move();
    EXPECT_EQ(b.checkers(), 0u);
    // This is double check: the b4 bishop on the king's diagonal and the h1 rook along the first
    // rank.
    Board twice = board_from("4k3/8/8/8/1b6/8/8/R3K2r w - - 0 1");
    EXPECT_EQ(twice.checkers(), square_bb(sq("b4")) | square_bb(sq("h1")));
    Board kingless = board_from("4k3/8/8/8/8/8/8/r7 w - - 0 1");
    // Without a white king there is nothing to check, and the result is zero.
    EXPECT_EQ(kingless.checkers(), 0u);
}

TEST(Queries, AttackersFollowTheOccupancyArgument) {
    Board b = board_from("4k3/8/8/8/8/8/4P3/4R1K1 w - - 0 1");
    // The e2 pawn blocks the e1 rook, and a pawn never attacks straight ahead.
    const Bitboard withPawn = b.attackers_to(sq("e4"), b.occupied);
    EXPECT_FALSE(withPawn & square_bb(sq("e1")));
    EXPECT_FALSE(withPawn & square_bb(sq("e2")));
    // Blocking is taken from the occupancy argument, not from the board, so clearing e2 there
    // opens the file for the rook.
    const Bitboard lifted = b.attackers_to(sq("e4"), b.occupied ^ square_bb(sq("e2")));
    EXPECT_TRUE(lifted & square_bb(sq("e1")));
    EXPECT_FALSE(lifted & square_bb(sq("e2")));
    // Both colours, every piece kind.
    Board all = board_from("4k3/4r3/8/2nB1p2/4q3/5P2/3N4/4K3 w - - 0 1");
    EXPECT_EQ(all.attackers_to(sq("e4"), all.occupied),
              square_bb(sq("f3")) | square_bb(sq("d2")) | square_bb(sq("d5")) | square_bb(sq("f5")) |
                  square_bb(sq("c5")) | square_bb(sq("e7")));
}

TEST(Queries, PinnedPieces) {
    EXPECT_EQ(board_from("4k3/8/2n5/1B6/8/8/8/4K3 b - - 0 1").pinned(BLACK), square_bb(sq("c6")));
    // A second piece, the d7 pawn, between the bishop and king means neither piece is pinned.
    EXPECT_EQ(board_from("4k3/3p4/2n5/1B6/8/8/8/4K3 b - - 0 1").pinned(BLACK), 0u);
    // Own pieces on rook and bishop lines; an enemy piece in between is no pin.
    Board b = board_from("4r3/8/8/4N3/8/2B5/8/q3K2r w - - 0 1");
    // The e5 knight stands between the king and the e8 rook. The c3 bishop has no slider behind
    // it, and the a1 queen and h1 rook give check with nothing in between.
    EXPECT_EQ(b.pinned(WHITE), square_bb(sq("e5")));
    Board mixed = board_from("4k3/8/8/8/8/8/8/r1n1K2R w - - 0 1");
    // The black knight on c1 between the a1 rook and the king is an enemy piece, so there is no
    // pin.
    EXPECT_EQ(mixed.pinned(WHITE), 0u);
    EXPECT_EQ(board_from("8/8/8/8/8/8/8/r2N4 w - - 0 1").pinned(WHITE), 0u);
    // The queen pins along the diagonal a1-b2-c3-d4, like a bishop would.
    Board queens = board_from("7k/8/8/8/3q4/8/1B6/K7 w - - 0 1");
    EXPECT_EQ(queens.pinned(WHITE), square_bb(sq("b2")));
}

TEST(Queries, Repetition) {
    Board b;
    // Four reversible knight moves return to the start position with the halfmove clock at 4.
    play(b, "g1f3 g8f6 f3g1 f6g8");
    EXPECT_EQ(b.states[4].halfmoveClock, 4);
    EXPECT_TRUE(b.is_repetition());
    // Records before the halfmove window are never compared.
    b.states[4].halfmoveClock = 3;
    EXPECT_FALSE(b.is_repetition());
    Board c;
    // Ply 5 repeats the position after 1.e4 (Black to move), still inside the four-ply window
    // since the pawn move.
    play(c, "e2e4 g8f6 g1f3 f6g8 f3g1");
    EXPECT_EQ(c.ply, 5);
    EXPECT_TRUE(c.is_repetition());
    // The pawn move e7e5 resets the clock, so no earlier record can be compared.
    play(c, "g8f6 g1f3 f6g8 f3g1 e7e5");
    EXPECT_FALSE(c.is_repetition());
    play(c, "g1f3");
    EXPECT_FALSE(c.is_repetition());
    Board d;
    play(d, "g1f3 g8f6");
    // Two plies in, the position differs from the start.
    EXPECT_FALSE(d.is_repetition());
}

struct MaterialCase {
    const char* fen;
    bool insufficient;
};

class Material : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(Material, InsufficientMaterial) {
    EXPECT_EQ(board_from(GetParam().fen).is_insufficient_material(), GetParam().insufficient) << GetParam().fen;
}

// Rows show the expected rule: bishops all on one square colour (d1 and f1) are insufficient,
// bishops on both colours (c1 and f1) are not. Two knights are insufficient, three are not, and
// any pawn, rook, queen, or bishop with knight is sufficient.
INSTANTIATE_TEST_SUITE_P(Cases, Material,
                         ::testing::Values(MaterialCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", true},
                                           MaterialCase{"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", true},
                                           MaterialCase{"4kb2/8/8/8/8/8/8/4KB2 w - - 0 1", true},
                                           MaterialCase{"4kn2/8/8/8/8/8/8/4KN2 w - - 0 1", true},
                                           MaterialCase{"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", true},
                                           MaterialCase{"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", false},
                                           MaterialCase{"4k3/8/8/8/8/8/8/3BKB2 w - - 0 1", true},
                                           MaterialCase{"4k3/8/8/8/8/8/8/3BKN2 w - - 0 1", false},
                                           MaterialCase{"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", false},
                                           MaterialCase{"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
                                           MaterialCase{"4k3/8/8/8/8/8/8/1NNNK3 w - - 0 1", false},
                                           MaterialCase{"4k3/8/8/8/8/8/8/2NNK3 w - - 0 1", true},
                                           MaterialCase{"4k3/8/8/8/8/8/8/1B1BKB2 w - - 0 1", true},
                                           MaterialCase{"4kq2/8/8/8/8/8/8/4K3 w - - 0 1", false}));

}  // namespace
}  // namespace quarvel
