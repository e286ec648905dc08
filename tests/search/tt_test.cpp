/*
 * Tests the transposition table through its own methods. store writes one entry into the slot at
 * key & mask, and probe returns that entry only when the slot is filled and its stored key matches
 * in full. resize and clear empty every slot, and a failed resize keeps the old table. Sizes
 * follow entry_count, the largest power of two whose entries fit in the given megabytes. Mate
 * scores pass through score_to_tt before store and through score_from_tt after probe. Most tests
 * build their own table, and the last ones use g_tt and leave it at 16 MB.
 */
#include "search/tt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace quarvel {
namespace {

constexpr Move SOME_MOVE = make_move(12, 28);
constexpr Move OTHER_MOVE = make_move(6, 21);

// True only if g_tt has 2^20 entries with mask 2^20 - 1, every entry is zero with no move and no
// bound, and probing key 0 misses, so an untouched slot whose key is 0 does not count as a hit.
bool global_table_is_fresh() {
    if (g_tt.entries.size() != std::uint64_t{1} << 20 || g_tt.mask != (std::uint64_t{1} << 20) - 1) return false;
    for (const TTEntry& e : g_tt.entries)
        if (e.key != 0 || e.score != 0 || e.move != MOVE_NONE || e.depth != 0 || e.bound != BOUND_NONE) return false;
    return g_tt.probe(0) == nullptr;
}

TEST(TranspositionTable, GlobalStartsWithTwoToTheTwentyEmptyEntries) {
    // Other tests of this binary change g_tt; the threadsafe death-test style
    // re-runs the binary, so the check sees the table as static set-up left it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process exits with 0 only when the check holds, and EXPECT_EXIT compares that exit
    // code.
    EXPECT_EXIT(std::exit(global_table_is_fresh() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(TranspositionTable, StoreThenProbeReturnsAllFields) {
    TranspositionTable tt(1);
    const std::uint64_t key = 0xdeadbeefcafef00dULL;
    tt.store(key, -1234, 7, BOUND_LOWER, SOME_MOVE);
    const TTEntry* e = tt.probe(key);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->key, key);
    EXPECT_EQ(e->score, -1234);
    EXPECT_EQ(e->depth, 7);
    EXPECT_EQ(e->bound, BOUND_LOWER);
    EXPECT_EQ(e->move, SOME_MOVE);
    // probe returns a pointer into the table itself, at index key & mask, not a separate copy.
    EXPECT_EQ(e, &tt.entries[key & tt.mask]);
    // Flipping bit 0 moves to another slot. Flipping bit 63 keeps the same slot, since the mask
    // covers only low bits, but the full stored key no longer matches, so both probes miss.
    EXPECT_EQ(tt.probe(key ^ 1), nullptr);
    EXPECT_EQ(tt.probe(key ^ (std::uint64_t{1} << 63)), nullptr) << "same slot, other key";
}

TEST(TranspositionTable, KeysSharingLowBitsShareOneSlot) {
    TranspositionTable tt(1);
    const std::uint64_t first = 0x1111000000000042ULL;
    // Adding the table size leaves every bit under the mask unchanged, so both keys land in one
    // slot and the second store simply overwrites the first, whatever its depth or bound.
    const std::uint64_t second = first + tt.entries.size();
    tt.store(first, 10, 3, BOUND_EXACT, SOME_MOVE);
    tt.store(second, 20, 1, BOUND_UPPER, MOVE_NONE);
    EXPECT_EQ(tt.probe(first), nullptr);
    const TTEntry* e = tt.probe(second);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, 20);
    EXPECT_EQ(e->depth, 1) << "a shallower store still replaces";
    EXPECT_EQ(e->move, MOVE_NONE) << "a store without a move erases the old move";
}

TEST(TranspositionTable, DepthIsClampedToAByte) {
    TranspositionTable tt(1);
    // Depth is saturated into a byte rather than wrapped: 300 reads back as 255, not 44, and -3
    // reads back as 0.
    tt.store(5, 0, 300, BOUND_EXACT, SOME_MOVE);
    EXPECT_EQ(tt.probe(5)->depth, 255);
    tt.store(5, 0, -3, BOUND_EXACT, SOME_MOVE);
    EXPECT_EQ(tt.probe(5)->depth, 0);
    tt.store(5, 0, 255, BOUND_EXACT, SOME_MOVE);
    EXPECT_EQ(tt.probe(5)->depth, 255);
}

TEST(TranspositionTable, EmptySlotNeverHitsEvenForKeyZero) {
    TranspositionTable tt(1);
    // A zeroed slot already holds key 0, so probe cannot use the key alone to tell empty from
    // filled. Once stored, key 0 hits, and clear makes it miss again.
    EXPECT_EQ(tt.probe(0), nullptr);
    tt.store(0, 55, 2, BOUND_EXACT, OTHER_MOVE);
    ASSERT_NE(tt.probe(0), nullptr);
    tt.clear();
    EXPECT_EQ(tt.probe(0), nullptr);
}

TEST(TranspositionTable, ExtremeScoresSurviveTheSixteenBitField) {
    TranspositionTable tt(1);
    // This is the magnitude the last mate case below stores for -SCORE_INFINITE at ply MAX_PLY -
    // 1, and it must read back unchanged in both signs.
    const int high = SCORE_INFINITE + MAX_PLY - 1;
    tt.store(9, high, 1, BOUND_LOWER, MOVE_NONE);
    EXPECT_EQ(tt.probe(9)->score, high);
    tt.store(9, -high, 1, BOUND_UPPER, MOVE_NONE);
    EXPECT_EQ(tt.probe(9)->score, -high);
}

// A Hash setting in megabytes and the entry count resize must give for it.
struct SizeCase {
    std::uint64_t mb;
    std::uint64_t entries;
};

class TranspositionTableSize : public ::testing::TestWithParam<SizeCase> {};

// Starting from a filled 16 MB table shows that resize both picks the entry count and empties the
// table. The byte check keeps the entry count times the entry size within mb MiB.
TEST_P(TranspositionTableSize, ResizeGivesLargestPowerOfTwoThatFits) {
    const SizeCase c = GetParam();
    TranspositionTable tt(16);
    tt.store(77, 1, 1, BOUND_EXACT, SOME_MOVE);
    tt.resize(c.mb);
    EXPECT_EQ(tt.entries.size(), c.entries);
    EXPECT_EQ(tt.mask, c.entries - 1);
    EXPECT_LE(tt.entries.size() * sizeof(TTEntry), c.mb << 20);
    EXPECT_EQ(tt.probe(77), nullptr);
}

// These cases imply 16-byte entries: 1 MiB holds exactly 65536 of them, 3 MiB rounds down to
// 131072 because 262144 would need 4 MiB, and 100 MiB rounds down to 2^22.
INSTANTIATE_TEST_SUITE_P(HashSizes, TranspositionTableSize,
                         ::testing::Values(SizeCase{1, 65536}, SizeCase{3, 131072}, SizeCase{16, 1u << 20},
                                           SizeCase{100, 1u << 22}));

// The largest Hash value is checked by the rule alone: really touching 2 GiB
// costs seconds of page faults.
TEST(TranspositionTable, SizeRuleForLargestHashAndEdges) {
    // 2048 MiB holds exactly 2^27 entries, while one MiB less drops to 2^26. Zero megabytes still
    // gives one entry, so the mask is 0. UINT64_MAX megabytes stops at 2^63 instead of wrapping.
    EXPECT_EQ(TranspositionTable::entry_count(2048), std::uint64_t{1} << 27);
    EXPECT_EQ(TranspositionTable::entry_count(2047), std::uint64_t{1} << 26);
    EXPECT_EQ(TranspositionTable::entry_count(0), 1u);
    EXPECT_EQ(TranspositionTable::entry_count(UINT64_MAX), std::uint64_t{1} << 63);
}

TEST(TranspositionTable, ResizeToSameSizeStillEmpties) {
    TranspositionTable tt(1);
    tt.store(123, 4, 4, BOUND_EXACT, SOME_MOVE);
    // Asking for the current size is not skipped: the table is still emptied.
    tt.resize(1);
    EXPECT_EQ(tt.entries.size(), 65536u);
    EXPECT_EQ(tt.probe(123), nullptr);
}

TEST(TranspositionTable, ShrinkThenGrowLeavesEveryEntryEmpty) {
    TranspositionTable tt(3);
    // About 1350 spread-out keys fill the table. After shrinking and growing back, none of the old
    // contents may reappear.
    for (std::uint64_t k = 1; k < 131072; k += 97) tt.store(k * 0x9e3779b97f4a7c15ULL, 3, 3, BOUND_EXACT, SOME_MOVE);
    tt.resize(1);
    tt.resize(3);
    for (const TTEntry& e : tt.entries) ASSERT_EQ(e.bound, BOUND_NONE);
}

TEST(TranspositionTable, ClearKeepsSize) {
    TranspositionTable tt(3);
    tt.store(42, 8, 8, BOUND_EXACT, SOME_MOVE);
    tt.clear();
    EXPECT_EQ(tt.entries.size(), 131072u);
    EXPECT_EQ(tt.mask, 131071u);
    EXPECT_EQ(tt.probe(42), nullptr);
}

TEST(TranspositionTable, FailedAllocationLeavesOldTable) {
    TranspositionTable tt(1);
    tt.store(4242, 99, 9, BOUND_EXACT, SOME_MOVE);
    // Both requests must throw std::bad_alloc and leave the old 65536-entry table in place,
    // together with the entry already stored in it.
    EXPECT_THROW(tt.resize(UINT64_MAX), std::bad_alloc);
#if !defined(__SANITIZE_ADDRESS__)
    // Far beyond any address space, so the allocation itself fails
    // (AddressSanitizer aborts on such a request instead).
    EXPECT_THROW(tt.resize(std::uint64_t{1} << 40), std::bad_alloc);
#endif
    EXPECT_EQ(tt.entries.size(), 65536u);
    EXPECT_EQ(tt.mask, 65535u);
    const TTEntry* e = tt.probe(4242);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, 99);
}

TEST(TranspositionTable, GlobalHelpersResizeAndClearGlobalTable) {
    // The free functions act on g_tt. The test ends at 16 MB, which is the 2^20 entries the global
    // starts with.
    tt_resize(1);
    EXPECT_EQ(g_tt.entries.size(), 65536u);
    g_tt.store(31337, 5, 5, BOUND_EXACT, SOME_MOVE);
    tt_clear();
    EXPECT_EQ(g_tt.probe(31337), nullptr);
    EXPECT_EQ(g_tt.entries.size(), 65536u);
    tt_resize(16);
    EXPECT_EQ(g_tt.entries.size(), std::uint64_t{1} << 20);
}

// One round trip: the score found at storePly, the value expected in the entry, and the value
// expected when it is read back at readPly.
struct MateCase {
    int score;
    int storePly;
    int stored;
    int readPly;
    int read;
};

class MateScoreConversion : public ::testing::TestWithParam<MateCase> {};

TEST_P(MateScoreConversion, StoredFromPositionReadFromRoot) {
    const MateCase c = GetParam();
    TranspositionTable tt(1);
    tt.store(1000, score_to_tt(c.score, c.storePly), 5, BOUND_EXACT, SOME_MOVE);
    const TTEntry* e = tt.probe(1000);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->score, c.stored);
    EXPECT_EQ(score_from_tt(e->score, c.readPly), c.read);
}

// A score beyond MATE_BOUND shifts by the ply. SCORE_MATE - 10 seen at ply 4 is stored as
// SCORE_MATE - 6 and read at ply 2 as SCORE_MATE - 8, and losing mates mirror this. Exactly
// ±MATE_BOUND stays unchanged while MATE_BOUND + 1 shifts, and TB_WIN_SCORE - 5 is never shifted.
INSTANTIATE_TEST_SUITE_P(
    Plies, MateScoreConversion,
    ::testing::Values(MateCase{SCORE_MATE - 10, 4, SCORE_MATE - 6, 2, SCORE_MATE - 8},
                      MateCase{-(SCORE_MATE - 240), 3, -(SCORE_MATE - 237), 5, -(SCORE_MATE - 242)},
                      MateCase{MATE_BOUND, 7, MATE_BOUND, 3, MATE_BOUND},
                      MateCase{-MATE_BOUND, 7, -MATE_BOUND, 3, -MATE_BOUND},
                      MateCase{MATE_BOUND + 1, 2, MATE_BOUND + 3, 1, MATE_BOUND + 2},
                      MateCase{SCORE_MATE - 3, 0, SCORE_MATE - 3, 0, SCORE_MATE - 3},
                      MateCase{TB_WIN_SCORE - 5, 5, TB_WIN_SCORE - 5, 9, TB_WIN_SCORE - 5},
                      MateCase{-SCORE_INFINITE, MAX_PLY - 1, -SCORE_INFINITE - MAX_PLY + 1, 0,
                               -SCORE_INFINITE - MAX_PLY + 1}));

}  // namespace
}  // namespace quarvel
