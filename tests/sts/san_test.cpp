/*
 * Checks SAN writing and reading one position at a time. move_to_san must pick the shortest
 * disambiguation, add check and mate marks, and write castling, promotions and en passant.
 * san_to_move must accept lenient spellings yet refuse text that is not SAN. Each case builds its
 * board from a FEN and checks afterwards that the FEN is unchanged, so neither conversion leaves a
 * move on the board.
 */
#include <gtest/gtest.h>

#include "sts/san.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

using test::board_from;
using test::uci_move;

TEST(MoveToSan, WritesEveryKindOfMove) {
    struct Case {
        const char* fen;
        const char* uci;
        const char* san;
    };
    // Queens on a1, a5 and e1 all reach c3. a1 shares its file with a5 and its rank with e1, so it
    // needs both; e1 is alone on file e, so its file is enough. In the pinned case the e8 rook
    // pins the e2 knight to the e1 king, so only the c2 knight can go to d4.
    const Case cases[] = {
        {"4k3/8/8/8/8/5N2/8/1N5K w - - 0 1", "b1d2", "Nbd2"},                // file tells them apart
        {"4k3/8/8/8/8/1N6/8/1N5K w - - 0 1", "b1d2", "N1d2"},                // same file: rank
        {"8/7k/8/Q7/8/8/8/Q3Q2K w - - 0 1", "a1c3", "Qa1c3"},               // both needed
        {"8/7k/8/Q7/8/8/8/Q3Q2K w - - 0 1", "e1c3", "Qec3"},
        {"4r1k1/8/8/8/8/8/2N1N3/4K3 w - - 0 1", "c2d4", "Nd4"},              // the pinned knight is no rival
        {"7k/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7e8q", "e8=Q+"},
        {"4qbrr/3P1pkp/5ppp/8/8/8/8/K7 w - - 0 1", "d7e8n", "dxe8=N#"},
        {"4qbrr/3P1pkp/5ppp/8/8/8/8/K7 w - - 0 1", "d7d8r", "d8=R"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        {"4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "c4d5", "cxd5"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "O-O"},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", "O-O-O"},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        {"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "g1f2", "Kf2"},
        {START_FEN, "g1f3", "Nf3"},
        {START_FEN, "e2e4", "e4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.uci);
        Board b = board_from(c.fen);
        const Move m = uci_move(b, c.uci);
        ASSERT_NE(m, MOVE_NONE);
        const std::string before = b.to_fen();
        EXPECT_EQ(move_to_san(b, m), c.san);
        EXPECT_EQ(b.to_fen(), before);
        // The ply counter is checked as well as the FEN.
        EXPECT_EQ(b.ply, 0);
    }
}

TEST(MoveToSan, NoMoveIsNamedAsSuch) {
    Board b = board_from(START_FEN);
    // MOVE_NONE is written as a fixed text rather than an empty string; the run reports show the
    // same text for a mated root.
    EXPECT_EQ(move_to_san(b, MOVE_NONE), "(aucun coup)");
}

TEST(SanToMove, ReadsLenientlyAndRefusesWhatIsNotSan) {
    struct Case {
        const char* fen;
        const char* san;
        const char* uci;  // "" for MOVE_NONE
    };
    constexpr const char* CASTLE = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";
    constexpr const char* PROMOTE = "7k/4P3/8/8/8/8/8/4K3 w - - 0 1";
    constexpr const char* TWO_PAWNS = "4k3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1";
    // Trailing marks such as "!?" and "+" are ignored and the capture mark may be either case. A
    // trailing "e.p.", a piece letter with no "=" before it, or a lower-case piece letter changes
    // the result. "0-0" reads as castling, but castling needs its right: with no K in the FEN,
    // "O-O" is refused.
    const Case cases[] = {
        {CASTLE, "O-O+", "e1g1"},
        {CASTLE, "0-0", "e1g1"},
        {CASTLE, "Kg1", "e1g1"},  // the king's two-square move is the castling move
        {CASTLE, "O-O-O", ""},
        {CASTLE, "0-0-0", ""},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "O-O", ""},
        {PROMOTE, "e8=Q+", "e7e8q"},
        {PROMOTE, "e8=R", "e7e8r"},
        {PROMOTE, "e8=B", "e7e8b"},
        {PROMOTE, "e8=N", "e7e8n"},
        {PROMOTE, "e8=q", "e7e8n"},  // any other letter selects the knight
        {PROMOTE, "e7e8=Q", "e7e8q"},
        {PROMOTE, "e8Q", ""},
        {PROMOTE, "e8", ""},
        {PROMOTE, "e8=", ""},
        {START_FEN, "Nf3!?", "g1f3"},
        {START_FEN, "Nxf3", "g1f3"},
        {START_FEN, "NXf3", "g1f3"},
        {START_FEN, "Ng1f3", "g1f3"},
        {START_FEN, "e2e4", "e2e4"},
        {START_FEN, "nf3", "f2f3"},  // a lower-case letter is a pawn move
        {START_FEN, "Pe4", ""},
        {START_FEN, "Ne5", ""},
        {START_FEN, "E4", ""},
        {START_FEN, "e9", ""},
        {START_FEN, "+!", ""},
        {START_FEN, "", ""},
        {START_FEN, "Ke2", ""},
        {TWO_PAWNS, "exd5", "e4d5"},
        {TWO_PAWNS, "cxd5", "c4d5"},
        {TWO_PAWNS, "d5", "c4d5"},  // no capture mark: the first pawn move to d5
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6", "e5d6"},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "exd6e.p.", ""},
        {"4k3/8/8/8/8/1N6/8/1N5K w - - 0 1", "N1d2", "b1d2"},
        {"4k3/8/8/8/8/1N6/8/1N5K w - - 0 1", "N3d2", "b3d2"},
        {"8/7k/8/Q7/8/8/8/Q3Q2K w - - 0 1", "Qa1c3", "a1c3"},
        {"8/7k/8/Q7/8/8/8/Q3Q2K w - - 0 1", "Qa5c3", "a5c3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " [" + c.san + "]");
        Board b = board_from(c.fen);
        const std::string before = b.to_fen();
        const Move m = san_to_move(b, c.san);
        EXPECT_EQ(m == MOVE_NONE ? "" : move_to_uci(m), c.uci);
        // Reading must leave the board exactly as it was, just as writing does.
        EXPECT_EQ(b.to_fen(), before);
    }
}

}  // namespace
}  // namespace quarvel
