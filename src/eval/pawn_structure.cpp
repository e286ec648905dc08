/*
 * Derives a pawn-structure record from the two pawn bitboards alone. analyze_pawns fills both
 * colours' attack maps first, then classifies each colour's pawns, passers, doubled files,
 * pawn-safe squares and outposts, and only then fills the fields that compare both sides: target
 * files, the locked d/e chain, the centre lock and the minority-attack pattern. Board::pawn_entry
 * caches the result in a slot chosen by the pawn key and recomputes it on a miss, so every field
 * depends only on pawn placement.
 */
#include "eval/pawn_structure.h"

#include "board/board.h"
#include "eval/bitboard_masks.h"

namespace quarvel {

namespace {

constexpr int FILE_D = 3;
constexpr int FILE_E = 4;

// For White, <<7 steps up-left, so a-file pawns are masked out to stop wrapping, and <<9 steps
// up-right, so h-file pawns are; Black mirrors this with >>9 and >>7.
Bitboard pawn_attack_set(Color c, Bitboard pawns) {
    if (c == WHITE) return ((pawns & ~FILE_A_BB) << 7) | ((pawns & ~FILE_H_BB) << 9);
    return ((pawns & ~FILE_A_BB) >> 9) | ((pawns & ~FILE_H_BB) >> 7);
}

void classify_pawns(PawnEntry& e, Color c, Bitboard own, Bitboard enemy) {
    const Color them = c ^ 1;
    for (Bitboard b = own; b;) {
        const Square s = pop_lsb(b);
        const int file = file_of(s);
        const int rank = rank_of(s);
        const Bitboard bit = square_bb(s);
        const Bitboard adjacent = adjacent_files_bb(file);
        const Bitboard threeFiles = adjacent | file_bb(file);
        const Bitboard ahead = forward_ranks_bb(c, rank);
        const Bitboard frontSpan = threeFiles & ahead;

        if (!(own & adjacent)) e.isolated[c] |= bit;
        // Passed when no enemy pawn stands on its own or an adjacent file on any rank ahead of it.
        const bool passed = !(enemy & frontSpan);
        if (passed) e.passed[c] |= bit;

        const Square stop = c == WHITE ? s + 8 : s - 8;
        // The range check keeps square_bb from being called with a square off the board.
        const bool hasStop = stop >= 0 && stop < 64;
        // Backward: an enemy pawn attacks the stop square and no own pawn on an adjacent file
        // stands outside the forward ranks to back the advance. It reads pawnAttacks[them], which
        // must already be filled for both colours.
        if (hasStop && (e.pawnAttacks[them] & square_bb(stop)) && !(own & adjacent & ~ahead))
            e.backward[c] |= bit;

        // Candidate passer: fewer enemy pawns in its front span than own pawns on its three files
        // outside the forward ranks, e.g. one sentry against two such own pawns.
        if (!passed) {
            const int sentries = popcount(enemy & frontSpan);
            const int supporters = popcount(own & threeFiles & ~ahead);
            if (sentries < supporters) e.candidates[c] |= bit;
        }
    }
}

void classify_passed(PawnEntry& e, Color c, Bitboard allPawns) {
    const Bitboard passed = e.passed[c];
    for (Bitboard b = passed; b;) {
        const Square s = pop_lsb(b);
        const int file = file_of(s);
        const int rank = rank_of(s);
        Bitboard nearRanks = rank_bb(rank);
        if (rank > 0) nearRanks |= rank_bb(rank - 1);
        if (rank < 7) nearRanks |= rank_bb(rank + 1);
        // Connected: another passer of c on an adjacent file within one rank; the rank bounds
        // avoid asking for rank_bb(-1) or rank_bb(8).
        if (passed & adjacent_files_bb(file) & nearRanks) e.connectedPassed[c] |= square_bb(s);

        // Outside: an a- or b-file passer while any pawn of either colour is in KING_SIDE_BB, or a
        // g- or h-file passer while any is in QUEEN_SIDE_BB.
        const bool outside = (file <= 1 && (allPawns & KING_SIDE_BB)) ||
                             (file >= 6 && (allPawns & QUEEN_SIDE_BB));
        if (outside) e.outsidePassed[c] |= square_bb(s);
    }
}

void classify_files(PawnEntry& e, Color c, Bitboard own, Bitboard enemy) {
    for (int file = 0; file < 8; ++file) {
        const Bitboard onFile = own & file_bb(file);
        if (popcount(onFile) < 2) continue;
        // Every pawn on the file except the one frontmost picks is marked doubled.
        const Bitboard rear = onFile & ~square_bb(frontmost(c, onFile));
        e.doubled[c] |= rear;
        // The doubled pawns also count as locked when no enemy pawn stands on either adjacent
        // file.
        if (!(enemy & adjacent_files_bb(file))) e.doubledLocked[c] |= rear;
    }
}

Bitboard safe_from_pawns(Color c, Bitboard enemy) {
    Bitboard unsafe = 0;
    for (Bitboard b = enemy; b;) {
        const Square q = pop_lsb(b);
        // Each enemy pawn marks the adjacent-file squares outside c's forward ranks from its rank,
        // the squares it could attack as it moves toward c; the complement is never hit by an
        // enemy pawn.
        unsafe |= adjacent_files_bb(file_of(q)) & ~forward_ranks_bb(c, rank_of(q));
    }
    return ~unsafe;
}

// Files holding a weak enemy pawn and none of c's own pawns; the caller passes the isolated and
// backward sets as weak.
Bitboard target_files(Bitboard own, Bitboard enemyWeak) {
    Bitboard files = 0;
    for (int file = 0; file < 8; ++file)
        if ((enemyWeak & file_bb(file)) && !(own & file_bb(file))) files |= file_bb(file);
    return files;
}

bool has_pawn(Bitboard pawns, int file, int rank) {
    return rank >= 0 && rank < 8 && (pawns & square_bb(make_square(file, rank)));
}

// Leading d- and e-pawns on adjacent ranks, each blocked by an enemy pawn right in front.
bool chain_locked(Color c, Bitboard own, Bitboard enemy) {
    const Bitboard d = own & file_bb(FILE_D);
    const Bitboard e = own & file_bb(FILE_E);
    if (!d || !e) return false;
    const int rd = rank_of(frontmost(c, d));
    const int re = rank_of(frontmost(c, e));
    // The leading pawns must be exactly one rank apart, e.g. White d4 and e5.
    if (rd - re != 1 && re - rd != 1) return false;
    const int step = c == WHITE ? 1 : -1;
    // Keeps rd + step and re + step on the board.
    const bool inRange = c == WHITE ? (rd <= 6 && re <= 6) : (rd >= 1 && re >= 1);
    // Needs an enemy pawn directly in front of each leading pawn, e.g. Black e6 and d5 against
    // White d4 and e5.
    return inRange && has_pawn(enemy, FILE_E, re + step) && has_pawn(enemy, FILE_D, rd + step);
}

bool minority_attack(Bitboard own, Bitboard enemy) {
    const Bitboard a = file_bb(0), b = file_bb(1), c = file_bb(2);
    // Own pawns on a and b but none on c, against enemy pawns on all three files.
    return (own & a) && (own & b) && !(own & c) && (enemy & a) && (enemy & b) && (enemy & c);
}

}  // namespace

PawnEntry analyze_pawns(Bitboard whitePawns, Bitboard blackPawns) {
    // Value-initialised, so every set starts empty and key and valid start at zero.
    PawnEntry e{};
    const Bitboard pawns[2] = {whitePawns, blackPawns};
    const Bitboard allPawns = whitePawns | blackPawns;

    // Both attack maps first: each colour's backward test reads the other's.
    for (Color c : {WHITE, BLACK}) e.pawnAttacks[c] = pawn_attack_set(c, pawns[c]);

    for (Color c : {WHITE, BLACK}) {
        const Bitboard own = pawns[c];
        const Bitboard enemy = pawns[c ^ 1];
        classify_pawns(e, c, own, enemy);
        classify_passed(e, c, allPawns);
        classify_files(e, c, own, enemy);
        e.safeFromPawns[c] = safe_from_pawns(c, enemy);
        // Outposts: squares c's pawns attack where no enemy pawn can ever attack.
        e.outposts[c] = e.safeFromPawns[c] & e.pawnAttacks[c];
    }

    // Each side's target files come from the other side's weak pawns, so this waits until both
    // colours are classified.
    e.targetFiles[WHITE] = target_files(whitePawns, e.isolated[BLACK] | e.backward[BLACK]);
    e.targetFiles[BLACK] = target_files(blackPawns, e.isolated[WHITE] | e.backward[WHITE]);
    e.chainLocked[WHITE] = chain_locked(WHITE, whitePawns, blackPawns);
    e.chainLocked[BLACK] = chain_locked(BLACK, blackPawns, whitePawns);
    // The centre counts as locked when either side's chain is locked.
    e.centerLocked = e.chainLocked[WHITE] || e.chainLocked[BLACK];
    e.minorityAttack[WHITE] = minority_attack(whitePawns, blackPawns);
    e.minorityAttack[BLACK] = minority_attack(blackPawns, whitePawns);
    return e;
}

const PawnEntry& Board::pawn_entry() const {
    const std::uint64_t key = keys[ply].pawnKey;
    // Direct-mapped on the key's low bits; a slot is reused only while it is valid and holds the
    // same full key, otherwise it is overwritten.
    PawnEntry& slot = pawnTable[key & pawnTableMask];
    if (!slot.valid || slot.key != key) {
        PawnEntry fresh = analyze_pawns(pieces[WHITE][PAWN], pieces[BLACK][PAWN]);
        fresh.key = key;
        // Set here because analyze_pawns leaves key and valid at zero.
        fresh.valid = 1;
        slot = fresh;
    }
    // The reference points into pawnTable, so a later lookup that lands on the same slot
    // overwrites what it shows.
    return slot;
}

}  // namespace quarvel
