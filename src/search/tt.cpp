#include "search/tt.h"

#include <algorithm>
#include <bit>
#include <new>

namespace quarvel {

namespace {

constexpr std::uint64_t ENTRIES_PER_MB = (1u << 20) / sizeof(TTEntry);

static_assert(sizeof(TTEntry) == 16, "an entry must stay 16 bytes for the size rule");

}  // namespace

TranspositionTable g_tt(16);

std::uint64_t TranspositionTable::entry_count(std::uint64_t sizeMb) {
    // Saturate instead of wrapping, so an absurd request fails to allocate
    // rather than turning into a small table.
    const std::uint64_t limit = sizeMb > UINT64_MAX / ENTRIES_PER_MB ? UINT64_MAX : sizeMb * ENTRIES_PER_MB;
    return limit == 0 ? 1 : std::bit_floor(limit);
}

TranspositionTable::TranspositionTable(std::uint64_t sizeMb) : mask(0) {
    resize(sizeMb);
}

void TranspositionTable::resize(std::uint64_t sizeMb) {
    const std::uint64_t count = entry_count(sizeMb);
    if (count > entries.max_size()) throw std::bad_alloc();
    if (count <= entries.capacity()) {
        entries.assign(count, TTEntry{});
    } else {
        // Built aside first: a failed allocation leaves the old table intact.
        std::vector<TTEntry> fresh(count);
        entries.swap(fresh);
    }
    mask = count - 1;
}

void TranspositionTable::clear() {
    std::fill(entries.begin(), entries.end(), TTEntry{});
}

void tt_resize(std::uint64_t sizeMb) { g_tt.resize(sizeMb); }

void tt_clear() { g_tt.clear(); }

}  // namespace quarvel
