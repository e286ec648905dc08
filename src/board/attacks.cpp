/*
 * Builds the attack lookup tables once for the whole process. Leaper and pawn attacks and the
 * squares between two aligned squares are computed directly by stepping across the board. Each
 * rook and bishop square gets a magic multiplier, found by seeded random search, that maps every
 * relevant occupancy to a slot of its own block. The blocks sit in one flat vector per piece, at
 * the offsets found by the mask pass. The ray walker is the reference for each slot's content, and
 * the search checks that every occupancy with a shared slot also has the same attacks.
 */
#include "board/attacks.h"

#include <cstdlib>
#include <random>
#include <utility>

namespace quarvel {

namespace detail {

Bitboard pawnAtt[2][64];
Bitboard knightAtt[64];
Bitboard kingAtt[64];
Bitboard rookMask[64];
Bitboard bishopMask[64];
std::uint64_t rookMagic[64];
std::uint64_t bishopMagic[64];
int rookShift[64];
int bishopShift[64];
int rookOffset[64];
int bishopOffset[64];
std::vector<Bitboard> rookTableFlat;
std::vector<Bitboard> bishopTableFlat;
Bitboard betweenTable[64][64];
bool attacksInit = false;

}  // namespace detail

namespace {

using namespace detail;

// All ones marks a slot that no occupancy of the square ever reaches.
constexpr Bitboard EMPTY_SLOT = ~Bitboard{0};
constexpr std::uint64_t MAGIC_SEED = 0xE0F5A0D7C3B1ULL;
constexpr int MAX_BLOCK = 4096;

struct Step {
    int df;
    int dr;
};

constexpr Step rookDirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr Step bishopDirs[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr Step knightSteps[8] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr Step kingSteps[8] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

bool on_board(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

Bitboard step_set(Square s, const Step* steps, int count) {
    Bitboard result = 0;
    for (int i = 0; i < count; ++i) {
        int f = file_of(s) + steps[i].df;
        int r = rank_of(s) + steps[i].dr;
        if (on_board(f, r)) result |= square_bb(make_square(f, r));
    }
    return result;
}

// Rays without their last square: the edge square never changes what the slider sees.
Bitboard slider_mask(Square s, const Step* dirs) {
    Bitboard result = 0;
    for (int d = 0; d < 4; ++d) {
        int f = file_of(s) + dirs[d].df;
        int r = rank_of(s) + dirs[d].dr;
        while (on_board(f + dirs[d].df, r + dirs[d].dr)) {
            result |= square_bb(make_square(f, r));
            f += dirs[d].df;
            r += dirs[d].dr;
        }
    }
    return result;
}

// Walks each ray up to and including the first occupied square, so a capture target is part of the
// attack set.
Bitboard slider_reference(Square s, const Step* dirs, Bitboard occ) {
    Bitboard result = 0;
    for (int d = 0; d < 4; ++d) {
        int f = file_of(s) + dirs[d].df;
        int r = rank_of(s) + dirs[d].dr;
        while (on_board(f, r)) {
            Bitboard b = square_bb(make_square(f, r));
            result |= b;
            if (occ & b) break;
            f += dirs[d].df;
            r += dirs[d].dr;
        }
    }
    return result;
}

// Bit j of index chooses the j-th lowest square of mask. With mask {b1, c1}, index 2 gives {c1}
// and index 3 gives both.
Bitboard subset_of(Bitboard mask, int index) {
    Bitboard result = 0;
    for (int j = 0; mask; ++j) {
        Square s = pop_lsb(mask);
        if (index & (1 << j)) result |= square_bb(s);
    }
    return result;
}

int sign(int v) { return (v > 0) - (v < 0); }

// Squares strictly between a and b on a shared line, otherwise 0. For a1 and d4 this gives b2 and
// c3. Adjacent squares, or a equal to b, give 0 because the loop stops at once.
Bitboard between_reference(Square a, Square b) {
    int df = file_of(b) - file_of(a);
    int dr = rank_of(b) - rank_of(a);
    if (std::abs(df) != std::abs(dr) && df != 0 && dr != 0) return 0;
    int sf = sign(df);
    int sr = sign(dr);
    Bitboard result = 0;
    int f = file_of(a) + sf;
    int r = rank_of(a) + sr;
    while (make_square(f, r) != b && (sf != 0 || sr != 0)) {
        result |= square_bb(make_square(f, r));
        f += sf;
        r += sr;
    }
    return result;
}

struct OccupancySet {
    Bitboard mask;
    int count;
    Bitboard subsets[MAX_BLOCK];
    Bitboard reference[MAX_BLOCK];
};

// Whether a candidate fails does not depend on the order in which the subsets are
// tried, but a scrambled order meets a conflicting pair much sooner than counting
// order, where neighbouring subsets differ by one square.
void prepare_occupancies(OccupancySet& set, Square s, const Step* dirs) {
    set.mask = slider_mask(s, dirs);
    // 2^bits subsets of the mask, which is 4096 at most for a rook corner square, so this fits the
    // fixed arrays.
    set.count = 1 << popcount(set.mask);
    for (int i = 0; i < set.count; ++i) {
        set.subsets[i] = subset_of(set.mask, i);
        set.reference[i] = slider_reference(s, dirs, set.subsets[i]);
    }
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    // Shuffles subsets and reference with the same swaps so that the pairs stay matched.
    for (int i = set.count - 1; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        const int j = static_cast<int>(state % static_cast<std::uint64_t>(i + 1));
        std::swap(set.subsets[i], set.subsets[j]);
        std::swap(set.reference[i], set.reference[j]);
    }
}

void init_step_tables() {
    for (Square s = 0; s < 64; ++s) {
        const Step whitePawn[2] = {{-1, 1}, {1, 1}};
        const Step blackPawn[2] = {{-1, -1}, {1, -1}};
        pawnAtt[WHITE][s] = step_set(s, whitePawn, 2);
        pawnAtt[BLACK][s] = step_set(s, blackPawn, 2);
        knightAtt[s] = step_set(s, knightSteps, 8);
        kingAtt[s] = step_set(s, kingSteps, 8);
        for (Square t = 0; t < 64; ++t) betweenTable[s][t] = between_reference(s, t);
    }
}

// Blocks are laid end to end, so each square's offset is the total size of all lower squares'
// blocks, and the shift keeps exactly popcount(mask) top bits of the product.
void init_slider_masks(Bitboard* mask, int* shift, int* offset, const Step* dirs) {
    int total = 0;
    for (Square s = 0; s < 64; ++s) {
        mask[s] = slider_mask(s, dirs);
        shift[s] = 64 - popcount(mask[s]);
        offset[s] = total;
        total += 1 << popcount(mask[s]);
    }
}

void init_magics() {
    init_slider_masks(rookMask, rookShift, rookOffset, rookDirs);
    init_slider_masks(bishopMask, bishopShift, bishopOffset, bishopDirs);
    // Total size is the last offset plus the size of square 63's block.
    rookTableFlat.assign(rookOffset[63] + (1 << popcount(rookMask[63])), EMPTY_SLOT);
    bishopTableFlat.assign(bishopOffset[63] + (1 << popcount(bishopMask[63])), EMPTY_SLOT);
    for (Square s = 0; s < 64; ++s) {
        rookMagic[s] = find_magic(s, true, rookTableFlat.data() + rookOffset[s]).magic;
        bishopMagic[s] = find_magic(s, false, bishopTableFlat.data() + bishopOffset[s]).magic;
    }
}

}  // namespace

namespace detail {

MagicSearchResult find_magic(Square s, bool rook, Bitboard* block) {
    OccupancySet set;
    prepare_occupancies(set, s, rook ? rookDirs : bishopDirs);
    const int shift = 64 - popcount(set.mask);

    // A slot counts as filled only when stamped with the current attempt; this
    // replaces refilling the whole block with the empty marker for every candidate.
    std::uint32_t stamp[MAX_BLOCK] = {};
    // Starts at 0 while the stamps start at 0, and it is incremented before each test, so no slot
    // ever counts as filled from an earlier attempt.
    std::uint32_t attempt = 0;
    std::mt19937_64 rng(MAGIC_SEED + static_cast<std::uint64_t>(s));
    for (;;) {
        // The AND of three random words has few set bits, which makes it a likelier magic.
        std::uint64_t candidate = rng();
        candidate &= rng();
        candidate &= rng();
        // Cheap pre-filter: the product must put at least 6 bits into the top byte, or the
        // candidate is dropped before any table test.
        if (popcount((set.mask * candidate) & 0xFF00000000000000ULL) < 6) continue;
        ++attempt;
        bool ok = true;
        for (int i = 0; ok && i < set.count; ++i) {
            const unsigned index = static_cast<unsigned>((set.subsets[i] * candidate) >> shift);
            if (stamp[index] != attempt) {
                stamp[index] = attempt;
                block[index] = set.reference[i];
            } else {
                // Two occupancies may share a slot only if their attack sets are equal. Otherwise
                // the candidate fails.
                ok = block[index] == set.reference[i];
            }
        }
        if (!ok) continue;
        // The block has set.count slots, because the index is the top 64 − shift bits of the
        // product. Slots left unreached by the winning magic get the empty marker.
        for (int i = 0; i < set.count; ++i) {
            if (stamp[i] != attempt) block[i] = EMPTY_SLOT;
        }
        return {candidate, attempt};
    }
}

}  // namespace detail

// The flag makes repeat calls free. Step tables and magics can be built in either order, since
// neither reads the other.
void init_attacks() {
    if (attacksInit) return;
    init_step_tables();
    init_magics();
    attacksInit = true;
}

}  // namespace quarvel
