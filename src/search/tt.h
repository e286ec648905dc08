#pragma once

#include <cstdint>
#include <vector>

#include "board/types.h"
#include "board/scores.h"

namespace quarvel {

enum Bound : std::uint8_t {
    BOUND_NONE = 0,
    BOUND_EXACT = 1,
    BOUND_LOWER = 2,
    BOUND_UPPER = 3,
};

// Mate scores are kept counted from the stored position, not from the root
// (see score_to_tt / score_from_tt).
struct TTEntry {
    std::uint64_t key;
    std::int16_t score;
    Move move;
    std::uint8_t depth;
    Bound bound;
};

struct TranspositionTable {
    std::vector<TTEntry> entries;
    std::uint64_t mask;

    explicit TranspositionTable(std::uint64_t sizeMb);

    // Empties the table at its new size. Throws std::bad_alloc when the storage
    // cannot be had; the table is then left exactly as it was.
    void resize(std::uint64_t sizeMb);
    void clear();

    const TTEntry* probe(std::uint64_t key) const {
        const TTEntry& e = entries[key & mask];
        return e.key == key && e.bound != BOUND_NONE ? &e : nullptr;
    }

    void store(std::uint64_t key, int score, int depth, Bound bound, Move move) {
        TTEntry& e = entries[key & mask];
        e.key = key;
        e.score = static_cast<std::int16_t>(score);
        e.move = move;
        e.bound = bound;
        e.depth = static_cast<std::uint8_t>(depth < 0 ? 0 : depth > 255 ? 255 : depth);
    }

    // Largest power of two of entries fitting in sizeMb mebibytes, at least one.
    static std::uint64_t entry_count(std::uint64_t sizeMb);
};

// Search scores count a mate from the root; the table counts it from the
// stored position, so an entry stays right at any distance from the root.
constexpr int score_to_tt(int score, int ply) {
    if (score > MATE_BOUND) return score + ply;
    if (score < -MATE_BOUND) return score - ply;
    return score;
}

constexpr int score_from_tt(int stored, int ply) {
    if (stored > MATE_BOUND) return stored - ply;
    if (stored < -MATE_BOUND) return stored + ply;
    return stored;
}

extern TranspositionTable g_tt;

// Throws std::bad_alloc (table unchanged) when the new size cannot be allocated.
void tt_resize(std::uint64_t sizeMb);
void tt_clear();

}  // namespace quarvel
