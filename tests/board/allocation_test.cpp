/*
 * Shows that move generation, make and unmake, null moves and perft make no heap allocation. It
 * does this by reading the operator new counter around those calls. A second test checks that the
 * counter really counts.
 */
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "board_test_util.h"

namespace quarvel {
namespace {

TEST(Allocation, GenerationMakeUnmakeAndPerftAllocateNothing) {
    Board b = testing::board_from("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    // The counter is read after the board is built, because building a board allocates, as the
    // second test shows.
    const long before = testing::allocation_count();
    ScoredMove moves[MAX_MOVES] = {};
    const int n = generate_legal(b, moves);
    const int tactical = generate_legal(b, moves, true);
    // Every legal move is made and unmade along with a null move and the check, pin and repetition
    // queries, so each of these paths is covered by the single count.
    for (int i = 0; i < n; ++i) {
        b.do_move(moves[i].move);
        (void)b.checkers();
        (void)b.pinned(b.sideToMove);
        (void)b.is_repetition();
        b.do_null_move();
        b.undo_null_move();
        b.undo_move();
    }
    const std::uint64_t nodes = perft_count(b, 3);
    EXPECT_EQ(testing::allocation_count(), before);
    // These are the expected legal-move and depth-3 perft counts for this position.
    EXPECT_EQ(n, 48);
    EXPECT_GT(tactical, 0);
    EXPECT_EQ(nodes, 97862u);
}

// Without this check, a counter that never moved would let the first test pass no matter what the
// code did.
TEST(Allocation, CounterSeesAllocations) {
    const long before = testing::allocation_count();
    Board b;
    EXPECT_GT(testing::allocation_count(), before);
}

}  // namespace
}  // namespace quarvel
