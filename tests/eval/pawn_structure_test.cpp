/*
 * Checks the pawn-structure analysis that Board caches per pawn key. The fixture sets a FEN and
 * copies the cached PawnEntry. Most tests compare its bitboards with squares built from names, or
 * with the rank-flipped, colour-swapped entry of the mirrored position. Two tests look at the
 * cache itself: one tampers with a slot to show that a key match returns it without analysis, the
 * other plays seeded random games and checks each cached entry against a fresh analyze_pawns of
 * the same pawn bitboards.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <unordered_set>

#include "board/board.h"
#include "board/movegen.h"
#include "eval/bitboard_masks.h"
#include "eval/pawn_structure.h"
#include "eval_test_support.h"

namespace quarvel {
namespace {

// Builds a bitboard by OR-ing the single-square masks of algebraic names; an empty list gives 0
// and a repeated name changes nothing.
Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* name : names) b |= square_bb(string_to_square(name));
    return b;
}

// Reverses the eight bytes of the board. With one rank per byte this swaps rank 1 with 8, 2 with 7
// and so on and leaves files as they are, which is the square map of the colour mirror used below.
Bitboard flip_ranks(Bitboard b) { return __builtin_bswap64(b); }

// Compares every per-colour field and centerLocked but not key or valid, so a cached slot can be
// matched against a freshly analysed entry whose bookkeeping differs; where names the position in
// each failure.
void expect_same_entry(const PawnEntry& a, const PawnEntry& b, const std::string& where) {
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(a.passed[c], b.passed[c]) << where;
        EXPECT_EQ(a.pawnAttacks[c], b.pawnAttacks[c]) << where;
        EXPECT_EQ(a.isolated[c], b.isolated[c]) << where;
        EXPECT_EQ(a.doubled[c], b.doubled[c]) << where;
        EXPECT_EQ(a.doubledLocked[c], b.doubledLocked[c]) << where;
        EXPECT_EQ(a.backward[c], b.backward[c]) << where;
        EXPECT_EQ(a.safeFromPawns[c], b.safeFromPawns[c]) << where;
        EXPECT_EQ(a.outposts[c], b.outposts[c]) << where;
        EXPECT_EQ(a.targetFiles[c], b.targetFiles[c]) << where;
        EXPECT_EQ(a.chainLocked[c], b.chainLocked[c]) << where;
        EXPECT_EQ(a.minorityAttack[c], b.minorityAttack[c]) << where;
        EXPECT_EQ(a.connectedPassed[c], b.connectedPassed[c]) << where;
        EXPECT_EQ(a.outsidePassed[c], b.outsidePassed[c]) << where;
        EXPECT_EQ(a.candidates[c], b.candidates[c]) << where;
    }
    EXPECT_EQ(a.centerLocked, b.centerLocked) << where;
}

class PawnStructureTest : public ::testing::Test {
protected:
    Board board;

    // Returns a copy of the slot, so a later set_fen that reuses or overwrites the same slot
    // cannot change an entry a test already holds.
    PawnEntry entry(const std::string& fen) {
        board.set_fen(fen);
        return board.pawn_entry();
    }
};

// With White on c2, c3 and c5 only the rear pawns c2 and c3 are doubled. They are locked while no
// enemy pawn stands on a neighbouring file, so the black b7 in the second position clears the
// locked set but not the doubled one.
TEST_F(PawnStructureTest, RearPawnsOfAFileAreDoubledAndLockedWithoutEnemyNeighbours) {
    PawnEntry e = entry("4k3/8/8/2P5/8/2P5/2P5/4K3 w - - 0 1");
    EXPECT_EQ(e.doubled[WHITE], squares({"c2", "c3"}));
    EXPECT_EQ(e.doubledLocked[WHITE], squares({"c2", "c3"}));

    e = entry("4k3/1p6/8/2P5/8/2P5/2P5/4K3 w - - 0 1");
    EXPECT_EQ(e.doubled[WHITE], squares({"c2", "c3"}));
    EXPECT_EQ(e.doubledLocked[WHITE], 0u);

    // Black's most advanced pawn is its lowest one.
    e = entry("4k3/3p4/3p4/8/8/8/8/4K3 w - - 0 1");
    // So the rear pawn d7 is marked, and d6, one rank lower, is not.
    EXPECT_EQ(e.doubled[BLACK], squares({"d7"}));
}

// The expected sets show that the area denied by the black d5 runs down the c- and e-files from
// d5's own rank to the first, while squares above it, on the d-file and far away stay in
// safeFromPawns.
TEST_F(PawnStructureTest, PassedPawnAndSquaresSafeFromALoneEnemyPawn) {
    const PawnEntry e = entry("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(e.passed[WHITE], squares({"e5"}));
    for (const char* safe : {"c6", "e6", "d4", "a1"})
        EXPECT_TRUE(e.safeFromPawns[WHITE] & squares({safe})) << safe;
    for (const char* unsafe : {"c5", "e5", "c4", "e4", "c1"})
        EXPECT_FALSE(e.safeFromPawns[WHITE] & squares({unsafe})) << unsafe;
}

// White c4 and d4 face the lone black d5: neither is passed, yet two white pawns against one
// sentry make both candidates, and d5 gets nothing.
TEST_F(PawnStructureTest, CandidatesNeedMoreSupportersThanSentries) {
    PawnEntry e = entry("4k3/8/8/3p4/2PP4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(e.passed[WHITE], 0u);
    EXPECT_EQ(e.candidates[WHITE], squares({"c4", "d4"}));
    EXPECT_EQ(e.candidates[BLACK], 0u);

    // A blocked pawn with a supporter behind it is a candidate; alone it is not.
    e = entry("4k3/8/8/3p4/3P4/8/2P5/4K3 w - - 0 1");
    // d4 is blocked by d5; c2 on the neighbouring file behind it makes d4 a candidate, and without
    // c2 there is none.
    EXPECT_EQ(e.candidates[WHITE], squares({"d4"}));
    e = entry("4k3/8/8/3p4/3P4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(e.candidates[WHITE], 0u);
}

TEST_F(PawnStructureTest, ConnectedPassedPawnsStandAtMostOneRankApart) {
    // a5 and b6 are on adjacent files one rank apart, so both are marked; a5 with b7 is two ranks
    // apart and gives nothing.
    EXPECT_EQ(entry("4k3/8/1P6/P7/8/8/8/4K3 w - - 0 1").connectedPassed[WHITE], squares({"a5", "b6"}));
    EXPECT_EQ(entry("4k3/1P6/8/P7/8/8/8/4K3 w - - 0 1").connectedPassed[WHITE], 0u);
}

TEST_F(PawnStructureTest, OutsidePassedPawnNeedsAPawnOnTheOtherWing) {
    // a4 is a passed wing pawn, but with Black's only pawn on d7 it is not outside; adding h7 on
    // the other wing makes it one.
    EXPECT_EQ(entry("4k3/3p4/8/8/P7/8/2P5/4K3 w - - 0 1").outsidePassed[WHITE], 0u);
    EXPECT_EQ(entry("4k3/3p3p/8/8/P7/8/2P5/4K3 w - - 0 1").outsidePassed[WHITE], squares({"a4"}));
    // Files c to f never give an outside passed pawn.
    EXPECT_EQ(entry("4k3/7p/8/8/2P5/8/8/4K3 w - - 0 1").outsidePassed[WHITE], 0u);
}

TEST_F(PawnStructureTest, LockedChainAndCentre) {
    // White e5 and d4 against Black e6 and d5 give a chain locked for both sides and a locked
    // centre; with e7 instead of e6 all three flags are 0.
    PawnEntry e = entry("4k3/8/4p3/3pP3/3P4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(e.chainLocked[WHITE], 1);
    EXPECT_EQ(e.chainLocked[BLACK], 1);
    EXPECT_EQ(e.centerLocked, 1);

    e = entry("4k3/4p3/8/3pP3/3P4/8/8/4K3 w - - 0 1");
    EXPECT_EQ(e.chainLocked[WHITE], 0);
    EXPECT_EQ(e.chainLocked[BLACK], 0);
    EXPECT_EQ(e.centerLocked, 0);
}

TEST_F(PawnStructureTest, IsolatedTargetFilesMinorityAndOutposts) {
    // Here each side's target files are the files of the other side's isolated pawns: White gets
    // the b-file from b7, Black the a- and c-files from a2 and c2. file_bb takes a zero-based file
    // index.
    PawnEntry e = entry("4k3/1p6/8/8/8/8/P1P5/4K3 w - - 0 1");
    EXPECT_EQ(e.isolated[WHITE], squares({"a2", "c2"}));
    EXPECT_EQ(e.targetFiles[WHITE], file_bb(1));
    EXPECT_EQ(e.targetFiles[BLACK], file_bb(0) | file_bb(2));

    e = entry("4k3/ppp5/8/8/8/8/PP6/4K3 w - - 0 1");
    // Two white queenside pawns against three black ones give White the flag and Black none.
    EXPECT_EQ(e.minorityAttack[WHITE], 1);
    EXPECT_EQ(e.minorityAttack[BLACK], 0);

    e = entry("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    // The e4 pawn's capture squares d5 and f5 are White's outposts, with no black pawn to contest
    // them.
    EXPECT_EQ(e.outposts[WHITE], squares({"d5", "f5"}));
}

TEST_F(PawnStructureTest, BackwardPawnsAreFoundForBothColours) {
    // d3 cannot be supported and e5 attacks its stop square; f6 keeps e5 from being backward.
    const std::string fen = "4k3/8/5p2/4p3/2P5/3P4/8/4K3 w - - 0 1";
    const PawnEntry e = entry(fen);
    EXPECT_EQ(e.backward[WHITE], squares({"d3"}));
    EXPECT_EQ(e.backward[BLACK], 0u);
    // The mirrored FEN swaps colours and ranks, so White's backward d3 reappears as Black's d6.
    const PawnEntry m = entry(evaltest::mirror_fen(fen));
    EXPECT_EQ(m.backward[BLACK], squares({"d6"}));
    EXPECT_EQ(m.backward[WHITE], 0u);
}

TEST_F(PawnStructureTest, PawnsOnTheirLastRankHaveNoStopSquare) {
    // White on a8 and Black on a1 stand on their promotion ranks, which set_fen accepts; they
    // count as passed, yet attack nothing and are never backward.
    const PawnEntry e = entry("P3k3/8/8/8/8/8/8/p3K3 w - - 0 1");
    EXPECT_EQ(e.passed[WHITE], squares({"a8"}));
    EXPECT_EQ(e.passed[BLACK], squares({"a1"}));
    EXPECT_EQ(e.pawnAttacks[WHITE], 0u);
    EXPECT_EQ(e.pawnAttacks[BLACK], 0u);
    EXPECT_EQ(e.backward[WHITE] | e.backward[BLACK], 0u);
}

TEST_F(PawnStructureTest, MirroredStructureGivesTheMirroredEntry) {
    const char* fens[] = {
        "4k3/8/5p2/4p3/2P5/3P4/8/4K3 w - - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "4k3/pp1p1ppp/2p5/4p3/P3P3/1P4P1/2PP1P1P/4K3 w - - 0 1",
        "4k3/ppp5/8/3p4/3P4/8/PP6/4K3 w - - 0 1",
        "4k3/8/4p3/3pP3/3P4/8/8/4K3 w - - 0 1",
    };
    // For each FEN the mirror must give colour c exactly what the original gave the other colour,
    // with bitboards rank-flipped and the two scalar flags unchanged.
    for (const char* fen : fens) {
        const PawnEntry e = entry(fen);
        const PawnEntry m = entry(evaltest::mirror_fen(fen));
        for (int c = 0; c < 2; ++c) {
            const int o = c ^ 1;
            EXPECT_EQ(m.passed[c], flip_ranks(e.passed[o])) << fen;
            EXPECT_EQ(m.pawnAttacks[c], flip_ranks(e.pawnAttacks[o])) << fen;
            EXPECT_EQ(m.isolated[c], flip_ranks(e.isolated[o])) << fen;
            EXPECT_EQ(m.doubled[c], flip_ranks(e.doubled[o])) << fen;
            EXPECT_EQ(m.doubledLocked[c], flip_ranks(e.doubledLocked[o])) << fen;
            EXPECT_EQ(m.backward[c], flip_ranks(e.backward[o])) << fen;
            EXPECT_EQ(m.safeFromPawns[c], flip_ranks(e.safeFromPawns[o])) << fen;
            EXPECT_EQ(m.outposts[c], flip_ranks(e.outposts[o])) << fen;
            // Target files are whole files, which flip_ranks maps onto themselves, so this
            // compares the same files for the swapped colour.
            EXPECT_EQ(m.targetFiles[c], flip_ranks(e.targetFiles[o])) << fen;
            EXPECT_EQ(m.chainLocked[c], e.chainLocked[o]) << fen;
            EXPECT_EQ(m.minorityAttack[c], e.minorityAttack[o]) << fen;
            EXPECT_EQ(m.connectedPassed[c], flip_ranks(e.connectedPassed[o])) << fen;
            EXPECT_EQ(m.outsidePassed[c], flip_ranks(e.outsidePassed[o])) << fen;
            EXPECT_EQ(m.candidates[c], flip_ranks(e.candidates[o])) << fen;
        }
    }
}

TEST_F(PawnStructureTest, SlotIsFilledOnceAndReusedWhileTheKeyMatches) {
    board.set_fen("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    // The slot index is the pawn key masked by pawnTableMask.
    const std::uint64_t key = board.keys[board.ply].pawnKey;
    PawnEntry& slot = board.pawnTable[key & board.pawnTableMask];
    // The fixture's board is new, so the slot must start empty before the first lookup.
    ASSERT_EQ(slot.valid, 0);
    // pawn_entry fills the slot and returns a reference into the table, which the address check
    // confirms.
    const PawnEntry& first = board.pawn_entry();
    EXPECT_EQ(&first, &slot);
    EXPECT_EQ(slot.valid, 1);
    EXPECT_EQ(slot.key, key);

    // A hit returns the slot as it stands, without a new analysis.
    slot.passed[WHITE] = 0;
    // A real analysis would find e5 passed, so reading back the zeroed field proves the hit
    // skipped analysis.
    EXPECT_EQ(board.pawn_entry().passed[WHITE], 0u);
    // The other side to move shares the slot.
    board.set_fen("4k3/8/8/3pP3/8/8/8/4K3 b - - 0 1");
    // Side to move does not enter the pawn key, so the same slot comes back, tampered field and
    // all.
    EXPECT_EQ(&board.pawn_entry(), &slot);
    EXPECT_EQ(slot.passed[WHITE], 0u);
    // Another key in the slot forces a fresh analysis that replaces it whole.
    slot.key ^= 1;
    // The index still comes from the board's key, so the same slot is probed; the stored key no
    // longer matches, and the new analysis writes e5 back together with the board's key.
    EXPECT_EQ(board.pawn_entry().passed[WHITE], squares({"e5"}));
    EXPECT_EQ(slot.key, key);
}

// 40 seeded games of up to 120 random legal plies; at each position the cached entry must carry
// the board's pawn key and match analyze_pawns on the current pawn bitboards.
TEST_F(PawnStructureTest, CacheAgreesWithAFreshAnalysisAcrossManyPositions) {
    std::mt19937_64 rng(20240517);
    std::unordered_set<std::uint64_t> seenKeys;
    int revisits = 0;
    int positions = 0;
    ScoredMove moves[MAX_MOVES];
    for (int game = 0; game < 40; ++game) {
        board.set_fen(START_FEN);
        for (int ply = 0; ply < 120; ++ply) {
            const std::uint64_t key = board.keys[board.ply].pawnKey;
            // insert reports false for a key seen before, which counts as a revisit.
            if (!seenKeys.insert(key).second) ++revisits;
            ++positions;
            const PawnEntry fresh = analyze_pawns(board.pieces[WHITE][PAWN], board.pieces[BLACK][PAWN]);
            const PawnEntry& cached = board.pawn_entry();
            ASSERT_EQ(cached.key, key);
            expect_same_entry(cached, fresh, board.to_fen());
            // Stops at the first mismatch so one broken entry does not flood the log with failures
            // from the rest of the run.
            if (HasFailure()) return;

            for (ScoredMove& m : moves) m = ScoredMove{};
            const int n = generate_legal(board, moves);
            // No legal move (mate or stalemate) ends the game early.
            if (n == 0) break;
            board.do_move(moves[rng() % n].move);
        }
    }
    // Piece moves keep the pawn key, so many positions meet an existing slot.
    EXPECT_GT(revisits, positions / 4);
    // At least 1000 distinct pawn keys, so the check reaches many slots and not a few.
    EXPECT_GT(static_cast<int>(seenKeys.size()), 1000);
}

}  // namespace
}  // namespace quarvel
