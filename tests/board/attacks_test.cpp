/*
 * Tests the attack tables. It covers step tables at the board edges, and magic slider lookups
 * compared against a slow ray walk on random occupancies. It also checks table sizes, masks,
 * shifts and offsets, checks that rerunning the magic search reproduces the stored magics and
 * tables, and checks squares_between. Building a Board fills the tables, and the last test checks
 * that a second Board leaves them as they were.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"

namespace quarvel {
namespace {

Square sq(const char* text) { return string_to_square(text); }

Bitboard set_of(std::initializer_list<const char*> squares) {
    Bitboard b = 0;
    for (const char* s : squares) b |= square_bb(sq(s));
    return b;
}

// Slow ray walk used as the reference for the magic lookups.
Bitboard walk(Square s, Bitboard occ, bool rook) {
    // Each direction is a (file step, rank step) pair.
    static const int rookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    static const int bishopDirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    const auto& dirs = rook ? rookDirs : bishopDirs;
    Bitboard result = 0;
    for (const auto& d : dirs) {
        // The walk steps outward from `s` until it leaves the board.
        for (int f = file_of(s) + d[0], r = rank_of(s) + d[1]; f >= 0 && f < 8 && r >= 0 && r < 8;
             f += d[0], r += d[1]) {
            result |= square_bb(make_square(f, r));
            // A blocker's square is included before the ray stops, matching lookups that count a
            // capture square as attacked.
            if (occ & square_bb(make_square(f, r))) break;
        }
    }
    return result;
}

class Attacks : public ::testing::Test {
protected:
    // The board is discarded at once; only the table setup that its construction performs matters
    // here.
    static void SetUpTestSuite() { Board b; }
};

TEST_F(Attacks, StepTablesAtTheEdges) {
    EXPECT_EQ(pawn_attacks(WHITE, sq("a2")), set_of({"b3"}));
    EXPECT_EQ(pawn_attacks(WHITE, sq("h7")), set_of({"g8"}));
    // A pawn on its far rank has no square ahead, so its attack set is empty.
    EXPECT_EQ(pawn_attacks(WHITE, sq("e8")), 0u);
    EXPECT_EQ(pawn_attacks(BLACK, sq("e1")), 0u);
    // A white pawn on e1 still gets d2 and f2; the tables do not exclude squares a pawn can never
    // stand on.
    EXPECT_EQ(pawn_attacks(WHITE, sq("e1")), set_of({"d2", "f2"}));
    EXPECT_EQ(pawn_attacks(BLACK, sq("a7")), set_of({"b6"}));
    EXPECT_EQ(knight_attacks(sq("a1")), set_of({"b3", "c2"}));
    EXPECT_EQ(knight_attacks(sq("h8")), set_of({"g6", "f7"}));
    EXPECT_EQ(popcount(knight_attacks(sq("d4"))), 8);
    EXPECT_EQ(king_attacks(sq("h8")), set_of({"g8", "g7", "h7"}));
    EXPECT_EQ(popcount(king_attacks(sq("e4"))), 8);
    EXPECT_EQ(king_attacks(sq("a4")), set_of({"a3", "b3", "b4", "b5", "a5"}));
}

TEST_F(Attacks, SliderEdgeCases) {
    // On an empty board, a1 gives 7 file squares plus 7 rank squares, which is 14. The d4 bishop
    // reaches 7 squares on the long diagonal and 6 on the other.
    EXPECT_EQ(popcount(rook_attacks(sq("a1"), 0)), 14);
    EXPECT_EQ(popcount(bishop_attacks(sq("d4"), 0)), 13);
    const Bitboard blocked = rook_attacks(sq("a1"), set_of({"b1"}));
    EXPECT_TRUE(blocked & square_bb(sq("b1")));
    EXPECT_FALSE(blocked & square_bb(sq("c1")));
    const Bitboard occ = set_of({"c1", "a5", "d4"});
    // Extra bits on the rook's own square, or beyond the blockers c1 and a5, must not change the
    // result.
    EXPECT_EQ(rook_attacks(sq("a1"), occ), rook_attacks(sq("a1"), occ | set_of({"a1", "h1", "a8"})));
    EXPECT_EQ(queen_attacks(sq("d4"), occ), rook_attacks(sq("d4"), occ) | bishop_attacks(sq("d4"), occ));
}

TEST_F(Attacks, MagicLookupsMatchRayWalkOnRandomOccupancies) {
    std::mt19937_64 rng(7);
    for (Square s = 0; s < 64; ++s) {
        for (int i = 0; i < 300; ++i) {
            // Each bit is set with probability about one quarter. The fixed seed keeps the same
            // occupancies on every run.
            const Bitboard occ = rng() & rng();
            ASSERT_EQ(rook_attacks(s, occ), walk(s, occ, true)) << s;
            ASSERT_EQ(bishop_attacks(s, occ), walk(s, occ, false)) << s;
        }
    }
}

TEST_F(Attacks, MaskSizesAndTableLayout) {
    // The sizes are the sums over all squares of 2 to the power of each mask's bit count. For
    // rooks, that is 4 corners × 4096 + 24 edge squares × 2048 + 36 inner squares × 1024 = 102400.
    EXPECT_EQ(detail::rookTableFlat.size(), 102400u);
    EXPECT_EQ(detail::bishopTableFlat.size(), 5248u);
    // Edge squares are left out of the masks, so a1 keeps a2–a7 and b1–g1, which is 12 squares.
    // For d4, the squares a4, h4, d1 and d8 are dropped.
    EXPECT_EQ(popcount(detail::rookMask[sq("a1")]), 12);
    EXPECT_EQ(detail::rookMask[sq("d4")], set_of({"b4", "c4", "e4", "f4", "g4", "d2", "d3", "d5", "d6", "d7"}));
    EXPECT_EQ(popcount(detail::bishopMask[sq("d4")]), 9);
    // A shift is 64 minus the mask's bit count: 12 bits for the h8 rook give 52, and 5 bits for
    // the b2 bishop (c3–g7) give 59.
    EXPECT_EQ(detail::rookShift[sq("h8")], 52);
    EXPECT_EQ(detail::bishopShift[sq("b2")], 59);
    // The offsets accumulate table sizes. The a1 rook uses 4096 entries, so b1 starts at 4096, and
    // the a1 bishop's 6-bit mask uses 64 entries.
    EXPECT_EQ(detail::rookOffset[0], 0);
    EXPECT_EQ(detail::rookOffset[1], 4096);
    EXPECT_EQ(detail::bishopOffset[1], 64);
}

TEST_F(Attacks, MagicSearchIsReproducible) {
    // 4096 entries cover the largest rook table, which has a 12-bit mask.
    std::vector<Bitboard> block(4096);
    std::uint64_t rookCandidates = 0;
    std::uint64_t bishopCandidates = 0;
    for (Square s = 0; s < 64; ++s) {
        const auto rook = detail::find_magic(s, true, block.data());
        EXPECT_EQ(rook.magic, detail::rookMagic[s]) << s;
        // Only the first 2^(64 − shift) entries belong to this square, and they must equal its
        // slice of the flat table.
        EXPECT_TRUE(std::equal(block.begin(), block.begin() + (1 << (64 - detail::rookShift[s])),
                               detail::rookTableFlat.begin() + detail::rookOffset[s]))
            << s;
        const auto bishop = detail::find_magic(s, false, block.data());
        EXPECT_EQ(bishop.magic, detail::bishopMagic[s]) << s;
        rookCandidates += rook.candidatesTried;
        bishopCandidates += bishop.candidatesTried;
        // Pinning the exact candidate count for one square checks that the candidate sequence
        // itself is repeated, not only its result.
        if (s == sq("e8")) {
            EXPECT_EQ(rook.candidatesTried, 251957u);
        }
    }
    // The totals are allowed small tolerances, 10000 for rooks and 1000 for bishops.
    EXPECT_NEAR(static_cast<double>(rookCandidates), 1.13e6, 0.01e6);
    EXPECT_NEAR(static_cast<double>(bishopCandidates), 76000, 1000);
}

TEST_F(Attacks, SquaresBetween) {
    EXPECT_EQ(squares_between(sq("a1"), sq("h8")), set_of({"b2", "c3", "d4", "e5", "f6", "g7"}));
    // The result does not depend on the order of the two squares.
    EXPECT_EQ(squares_between(sq("h8"), sq("a1")), set_of({"b2", "c3", "d4", "e5", "f6", "g7"}));
    EXPECT_EQ(squares_between(sq("e1"), sq("e8")), set_of({"e2", "e3", "e4", "e5", "e6", "e7"}));
    EXPECT_EQ(squares_between(sq("h3"), sq("c8")), set_of({"g4", "f5", "e6", "d7"}));
    // Squares that share no rank, file or diagonal give the empty set, as do adjacent squares and
    // a square paired with itself.
    EXPECT_EQ(squares_between(sq("a1"), sq("b3")), 0u);
    EXPECT_EQ(squares_between(sq("a1"), sq("a2")), 0u);
    EXPECT_EQ(squares_between(sq("c3"), sq("c3")), 0u);
    EXPECT_EQ(squares_between(sq("a1"), sq("h2")), 0u);
}

// A second construction must not rebuild the tables: the magic and the table's storage address
// stay the same, and the init flag stays set.
TEST_F(Attacks, SecondBoardKeepsTheTables) {
    const std::uint64_t magic = detail::rookMagic[sq("e8")];
    const Bitboard* table = detail::rookTableFlat.data();
    Board another;
    EXPECT_EQ(detail::rookMagic[sq("e8")], magic);
    EXPECT_EQ(detail::rookTableFlat.data(), table);
    EXPECT_TRUE(detail::attacksInit);
}

}  // namespace
}  // namespace quarvel
