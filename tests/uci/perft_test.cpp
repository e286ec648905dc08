/*
 * Checks perft leaf counts, the divide listing printed by cmd_go_perft, and the UCI text of
 * encoded moves. run_divide redirects descriptors 1 and 2 to files in a fresh directory while
 * cmd_go_perft runs, and returns what each received. start_listing builds the expected
 * start-position listing: the twenty moves in generation order, each with the same count, then a
 * blank line and the total. Board snapshots taken before and compared after show that every made
 * move is taken back, including when the game-length limit aborts the count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board_test_util.h"
#include "board/move_text.h"
#include "support/engine_process.h"
#include "uci/captured_fd.h"
#include "uci/perft.h"

namespace quarvel {
namespace {

using testing::board_from;
using testing::play;
using testing::snapshot;

// Depth 0 counts the position itself as one leaf; 20 and 197281 are the start position's counts at
// depths 1 and 4.
TEST(Perft, CountsAndLeavesTheBoardAsFound) {
    Board b;
    EXPECT_EQ(perft_count(b, 0), 1u);
    EXPECT_EQ(perft_count(b, 1), 20u);
    EXPECT_EQ(perft_count(b, 4), 197281u);
    b.set_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const auto before = snapshot(b);
    EXPECT_EQ(perft_count(b, 3), 97862u);
    EXPECT_TRUE(before == snapshot(b));
}

// Squares count a1=0 up to h8=63, file = square % 8 and rank = square / 8; so 12 is e2 and 28 is
// e4. Promotion index 0 to 3 prints n, b, r, q.
TEST(MoveText, UciText) {
    EXPECT_EQ(move_to_uci(MOVE_NONE), "a1a1");
    EXPECT_EQ(move_to_uci(make_move(12, 28)), "e2e4");
    EXPECT_EQ(move_to_uci(make_move(52, 60, PROMOTION, 3)), "e7e8q");
    EXPECT_EQ(move_to_uci(make_move(8, 0, PROMOTION, 0)), "a2a1n");
    EXPECT_EQ(move_to_uci(make_move(8, 0, PROMOTION, 1)), "a2a1b");
    EXPECT_EQ(move_to_uci(make_move(8, 0, PROMOTION, 2)), "a2a1r");
    // Castling moves print as the king's two-file step.
    EXPECT_EQ(move_to_uci(0x1184), "e1g1");
    EXPECT_EQ(move_to_uci(0x1EBC), "e8c8");
    EXPECT_EQ(move_to_uci(make_move(36, 43, EN_PASSANT)), "e5d6");
}

struct Captured {
    std::string out;
    std::string err;
};

// text() is read while both captures are still open; each call gets its own directory.
Captured run_divide(Board& b, int depth) {
    const std::filesystem::path dir = test::fresh_work_dir();
    test::CapturedFd out(1, stdout, dir / "out.txt");
    test::CapturedFd err(2, stderr, dir / "err.txt");
    cmd_go_perft(b, depth);
    return {out.text(), err.text()};
}

// Knight moves come first, then pawns from a to h with the single push before the double.
std::string start_listing(int count, std::uint64_t total) {
    std::string text;
    for (const char* m : {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                          "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4"})
        text += std::string(m) + ": " + std::to_string(count) + "\n";
    return text + "\nNodes searched: " + std::to_string(total) + "\n";
}

TEST(Divide, ShallowDepthsFromTheStart) {
    Board b;
    const auto before = snapshot(b);
    // Depths below 1 behave as depth 1: each move counts 1 and the total is 20.
    for (int depth : {-3, 0, 1}) {
        const Captured c = run_divide(b, depth);
        EXPECT_EQ(c.out, start_listing(1, 20)) << depth;
        EXPECT_EQ(c.err, "");
    }
    // Each of White's 20 moves has 20 replies: 20 × 20 = 400.
    EXPECT_EQ(run_divide(b, 2).out, start_listing(20, 400));
    EXPECT_TRUE(before == snapshot(b));
}

TEST(Divide, DeeperListingSumsToPerft) {
    Board b = board_from("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const Captured c = run_divide(b, 3);
    std::istringstream lines(c.out);
    std::string line;
    std::uint64_t sum = 0;
    int rows = 0;
    // Rows end at the blank line before the total; each row is "move: count".
    while (std::getline(lines, line) && !line.empty()) {
        sum += std::stoull(line.substr(line.find(": ") + 2));
        ++rows;
    }
    EXPECT_EQ(rows, 48);
    EXPECT_EQ(sum, 97862u);
    EXPECT_NE(c.out.find("e1g1: "), std::string::npos);
    EXPECT_NE(c.out.find("e1c1: "), std::string::npos);
    // 23 is the length of "\nNodes searched: 97862\n" (1 + 16 + 5 + 1).
    EXPECT_EQ(c.out.substr(c.out.size() - 23), "\nNodes searched: 97862\n");
}

TEST(Divide, PromotionsListedPerLetter) {
    Board b = board_from("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    const std::string out = run_divide(b, 1).out;
    // 36 is four rows of 9 characters, listed in the order q, r, b, n.
    EXPECT_EQ(out.substr(0, 36), "b7b8q: 1\nb7b8r: 1\nb7b8b: 1\nb7b8n: 1\n");
}

TEST(Divide, NoLegalMovesPrintsOnlyTheTotal) {
    Board mate;
    // White is mated after d8h4, so even depth 3 finds no leaf.
    play(mate, "f2f3 e7e5 g2g4 d8h4");
    EXPECT_EQ(run_divide(mate, 3).out, "\nNodes searched: 0\n");
    Board kingless = board_from("4k3/8/8/8/8/8/PPPPPPPP/8 w - - 0 1");
    EXPECT_EQ(run_divide(kingless, 2).out, "\nNodes searched: 0\n");
}

TEST(Divide, GameLengthLimitIsReportedAndTakenBack) {
    Board b;
    std::string line;
    // 255 rounds of four knight moves give 1020 plies, and the knights end on their home squares.
    for (int i = 0; i < 255; ++i) line += "g1f3 g8f6 f3g1 f6g8 ";
    play(b, line);
    ASSERT_EQ(b.ply, 1020);
    const auto before = snapshot(b);
    // Three plies fit into the history.
    const Captured fits = run_divide(b, 3);
    // 8902 is the start position's depth-3 count: the board is the start position, only deeper in
    // its history.
    EXPECT_NE(fits.out.find("\nNodes searched: 8902\n"), std::string::npos);
    EXPECT_EQ(fits.err, "");
    EXPECT_TRUE(before == snapshot(b));
    // A fourth ply leaves no free record for testing a king move: no total, one
    // diagnostic, the board as it was.
    const Captured over = run_divide(b, 4);
    EXPECT_EQ(over.out.find("Nodes searched"), std::string::npos);
    // The limit is reported as one exception line on standard error, and no total is printed.
    EXPECT_EQ(over.err, "info string EXCEPTION pendant perft: MAX_GAME_PLY dépassé\n");
    EXPECT_EQ(b.ply, 1020);
    EXPECT_TRUE(before == snapshot(b));
}

}  // namespace
}  // namespace quarvel
