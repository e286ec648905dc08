/*
 * Tests FEN reading and writing on Board. They cover round trips of loosely written inputs, the
 * fields stored in the root record, and how the Zobrist and pawn keys are built from fixed random
 * tables. They also check the exact errors and the state left behind when placement fails,
 * square-name conversion, and the text diagram. The parameterized suites pair an input with the
 * expected written FEN or error text, and the other tests build a board with board_from and
 * inspect its fields directly.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "board/attacks.h"
#include "board_test_util.h"

namespace quarvel {
namespace {

using testing::board_from;

// input is read by set_fen; written is what to_fen must then produce.
struct FenCase {
    const char* input;
    const char* written;
};

class FenRoundTrip : public ::testing::TestWithParam<FenCase> {};

TEST_P(FenRoundTrip, WritesBackTheExpectedText) {
    Board b = board_from(GetParam().input);
    EXPECT_EQ(b.to_fen(), GetParam().written);
}

// Worked clock values: 70000 keeps its low 16 bits, 70000 − 65536 = 4464, and −1 wraps to 65535,
// while 99999999999 exceeds 32 bits and reads as 0. The empty input yields an empty board with
// White to move.
INSTANTIATE_TEST_SUITE_P(
    Cases, FenRoundTrip,
    ::testing::Values(
        FenCase{START_FEN, START_FEN},
        // Fullmove number is never kept; the halfmove clock is.
        FenCase{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 37 52",
                "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 37 1"},
        // Side words other than exactly "b" mean White.
        FenCase{"4k3/8/8/8/8/8/8/4K3 B - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 x - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        // Castling letters are collected in any order, unknown letters ignored.
        FenCase{"r3k2r/8/8/8/8/8/8/R3K2R w qk - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1"},
        FenCase{"r3k2r/8/8/8/8/8/8/R3K2R w xyz - 0 1", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1"},
        // Castling rights without king or rook stay recorded.
        FenCase{"8/8/8/8/8/8/8/k6K w KQkq - 0 1", "8/8/8/8/8/8/8/k6K w KQkq - 0 1"},
        // En-passant words that are no square read as none; odd squares stay recorded.
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - e9 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - i3 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - e 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - e3e 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - a1 0 1", "4k3/8/8/8/8/8/8/4K3 w - a1 0 1"},
        // Halfmove clock: leading integer, 0 when unreadable or beyond 32 bits, low 16 bits kept.
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - - 12abc 1", "4k3/8/8/8/8/8/8/4K3 w - - 12 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - - abc 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - - 99999999999 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - - 70000 1", "4k3/8/8/8/8/8/8/4K3 w - - 4464 1"},
        FenCase{"4k3/8/8/8/8/8/8/4K3 w - - -1 1", "4k3/8/8/8/8/8/8/4K3 w - - 65535 1"},
        // Short ranks, zero digits and missing ranks are accepted.
        FenCase{"4k/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"04k3/8/8/8/8/8/8/4K3 w - - 0 1", "4k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        FenCase{"4k3/8/8/8 w - - 0 1", "4k3/8/8/8/8/8/8/8 w - - 0 1"},
        // Odd material is accepted as it stands.
        FenCase{"NNNNNNNN/NNNNNNNN/NNNNNNNN/8/8/8/8/8 w - - 0 1", "NNNNNNNN/NNNNNNNN/NNNNNNNN/8/8/8/8/8 w - - 0 1"},
        FenCase{"P6p/8/8/8/8/8/8/p6P w - - 0 1", "P6p/8/8/8/8/8/8/p6P w - - 0 1"},
        FenCase{"", "8/8/8/8/8/8/8/8 w - - 0 1"}));

// A default-constructed Board must match START_FEN in text, in both keys and in the root record;
// the start FEN's KQkq is stored as castling 15.
TEST(Fen, NewBoardEqualsStartFen) {
    Board fresh;
    Board set = board_from(START_FEN);
    EXPECT_EQ(fresh.to_fen(), START_FEN);
    EXPECT_EQ(fresh.keys[0].key, set.keys[0].key);
    EXPECT_EQ(fresh.keys[0].pawnKey, set.keys[0].pawnKey);
    // Squares number from a1 = 0, so e1 is 4 and d8 is 59.
    EXPECT_EQ(fresh.mailbox[4], W_KING);
    EXPECT_EQ(fresh.mailbox[59], B_QUEEN);
    EXPECT_EQ(fresh.states[0].castling, 15);
}

// After set_fen the checkers cache is marked unfilled, and the root record's move and capture
// square hold their empty values.
TEST(Fen, ReadsFieldsIntoRootRecord) {
    Board b = board_from("r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 5 40");
    EXPECT_EQ(b.sideToMove, WHITE);
    EXPECT_EQ(b.ply, 0);
    EXPECT_EQ(b.states[0].castling, CASTLE_WK | CASTLE_BQ);
    EXPECT_EQ(b.states[0].epSquare, string_to_square("d6"));
    EXPECT_EQ(b.states[0].halfmoveClock, 5);
    EXPECT_EQ(b.states[0].move, MOVE_NONE);
    EXPECT_EQ(b.states[0].captureSquare, NO_SQUARE);
    EXPECT_FALSE(b.keys[0].checkersValid);
}

// The e3 square enters the key only when a black pawn stands beside e4. With the pawn on f4 the
// two keys differ by exactly the e-file entry (index 4). With it on h4 the keys are equal, yet
// to_fen still writes e3.
TEST(Fen, EnPassantFileHashedOnlyWhenAPawnCanCapture) {
    Board attacked = board_from("8/8/8/8/4Pp2/8/8/4K2k b - e3 0 1");
    Board none = board_from("8/8/8/8/4Pp2/8/8/4K2k b - - 0 1");
    EXPECT_EQ(attacked.keys[0].key ^ none.keys[0].key, zEnPassantFile[4]);

    Board farPawn = board_from("8/8/8/8/4P2p/8/8/4K2k b - e3 0 1");
    Board farNone = board_from("8/8/8/8/4P2p/8/8/4K2k b - - 0 1");
    EXPECT_EQ(farPawn.keys[0].key, farNone.keys[0].key);
    EXPECT_EQ(farPawn.to_fen(), "8/8/8/8/4P2p/8/8/4K2k b - e3 0 1");
}

// Rebuilds the key by hand: the XOR of every occupied square's piece entry, zSideToMove only when
// Black moves, and the entry for the castling mask. The castling entry is XORed in even when the
// mask is 0, as the second board shows.
TEST(Fen, KeyMatchesDefinition) {
    Board b = board_from("r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1");
    std::uint64_t expected = zSideToMove ^ zCastling[CASTLE_WK | CASTLE_BQ];
    for (Square s = 0; s < 64; ++s)
        if (b.mailbox[s] != NO_PIECE) expected ^= zPieceSquare[b.mailbox[s]][s];
    EXPECT_EQ(b.keys[0].key, expected);
    // There are no pawns on the board, so the pawn key is 0.
    EXPECT_EQ(b.keys[0].pawnKey, 0u);

    Board noRights = board_from("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(noRights.keys[0].key, zPieceSquare[W_KING][4] ^ zPieceSquare[B_KING][60] ^ zCastling[0]);
}

TEST(Fen, PawnKeyCoversPawnsOnly) {
    // The king and rook are ignored: only e2 (12) and d7 (51) contribute to the pawn key.
    Board b = board_from("4k3/3p4/8/8/8/8/4P3/4K2R w K - 0 1");
    EXPECT_EQ(b.keys[0].pawnKey, zPieceSquare[W_PAWN][12] ^ zPieceSquare[B_PAWN][51]);
}

// The tables are filled from one mt19937_64 with a fixed seed, in this order: 16×64 piece-square
// entries, then the side entry, 16 castling entries and 8 en-passant file entries. The discards
// skip the entries in between. For example, after draw 0 for [0][0], discarding 1022 makes the
// next draw index 1023, which is [15][63].
TEST(Fen, ZobristTablesFollowTheSeededStream) {
    Board b;
    std::mt19937_64 rng(0x5175617276656cULL);
    EXPECT_EQ(zPieceSquare[0][0], rng());
    rng.discard(1022);
    EXPECT_EQ(zPieceSquare[15][63], rng());
    EXPECT_EQ(zSideToMove, rng());
    EXPECT_EQ(zCastling[0], rng());
    rng.discard(14);
    EXPECT_EQ(zCastling[15], rng());
    rng.discard(7);
    EXPECT_EQ(zEnPassantFile[7], rng());
}

struct BadFenCase {
    const char* fen;
    const char* error;
};

class BadFen : public ::testing::TestWithParam<BadFenCase> {};

// Starting from Black to move with halfmove 9 lets the checks below tell kept values from reset
// ones: the side stays Black while the clock drops to 0 and castling becomes 15.
TEST_P(BadFen, ThrowsAndLeavesTheDocumentedState) {
    Board b = board_from("4k3/8/8/8/8/8/8/4K3 b - - 9 1");
    try {
        b.set_fen(GetParam().fen);
        // Reached only if set_fen returns without throwing.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), GetParam().error);
    }
    // Reset done, pieces before the fault placed, side to move untouched, keys zero.
    EXPECT_EQ(b.ply, 0);
    EXPECT_EQ(b.sideToMove, BLACK);
    EXPECT_EQ(b.keys[0].key, 0u);
    EXPECT_EQ(b.keys[0].pawnKey, 0u);
    EXPECT_EQ(b.states[0].castling, 15);
    EXPECT_EQ(b.states[0].halfmoveClock, 0);
    // The mailbox and the bitboards must still agree, whatever was placed before the fault.
    Bitboard fromMailbox = 0;
    for (Square s = 0; s < 64; ++s)
        if (b.mailbox[s] != NO_PIECE) fromMailbox |= square_bb(s);
    EXPECT_EQ(fromMailbox, b.occupied);
    EXPECT_EQ(b.occupied, b.byColor[WHITE] | b.byColor[BLACK]);
}

// Exact runtime_error texts thrown by set_fen, compared with EXPECT_STREQ.
constexpr const char* OFF_BOARD = "FEN invalide: placement hors echiquier";
constexpr const char* UNKNOWN = "FEN invalide: piece inconnue";

// '9', 'rnbqkbnrr' and '4k4' run past the h-file, and '88' puts 16 squares on one rank. A trailing
// slash, a ninth rank or ten slashes run past the last rank.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFen,
    ::testing::Values(BadFenCase{"rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", UNKNOWN},
                      BadFenCase{"9/8/8/8/8/8/8/8 w - - 0 1", OFF_BOARD},
                      BadFenCase{"rnbqkbnrr/8/8/8/8/8/8/8 w - - 0 1", OFF_BOARD},
                      BadFenCase{"4k4/8/8/8/8/8/8/8 w - - 0 1", OFF_BOARD},
                      BadFenCase{"8/8/8/8/8/8/8/8/ w - - 0 1", OFF_BOARD},
                      BadFenCase{"8/8/8/8/8/8/8/8/K w - - 0 1", OFF_BOARD},
                      BadFenCase{"////////// w - - 0 1", OFF_BOARD},
                      BadFenCase{"88 w - - 0 1", OFF_BOARD}));

// Ranks are read from the eighth down, so the king on e8 and the pieces on a1, e1 and h1 are
// placed before the extra rook runs past h1; those four pieces remain.
TEST(Fen, OffBoardFaultKeepsPiecesPlacedBeforeIt) {
    Board b;
    EXPECT_THROW(b.set_fen("4k3/8/8/8/8/8/8/R3K2RR w - - 0 1"), std::runtime_error);
    EXPECT_EQ(b.mailbox[0], W_ROOK);
    EXPECT_EQ(b.mailbox[7], W_ROOK);
    EXPECT_EQ(b.mailbox[60], B_KING);
    EXPECT_EQ(popcount(b.occupied), 4);
}

TEST(Fen, SquareTexts) {
    EXPECT_EQ(square_to_string(0), "a1");
    EXPECT_EQ(square_to_string(63), "h8");
    EXPECT_EQ(square_to_string(20), "e3");
    EXPECT_EQ(square_to_string(NO_SQUARE), "-");
    EXPECT_EQ(string_to_square("e3"), 20);
    EXPECT_EQ(string_to_square("h8"), 63);
    // Rejected texts: empty, too short, too long, a file past h, ranks 0 or 9, an uppercase file,
    // and the dash.
    for (const char* bad : {"", "e", "e3e", "i3", "e9", "E3", "e0", "-"}) EXPECT_EQ(string_to_square(bad), NO_SQUARE) << bad;
}

TEST(Fen, PrettyStartPosition) {
    Board b;
    EXPECT_EQ(b.pretty(),
              "8 r n b q k b n r \n"
              "7 p p p p p p p p \n"
              "6 . . . . . . . . \n"
              "5 . . . . . . . . \n"
              "4 . . . . . . . . \n"
              "3 . . . . . . . . \n"
              "2 P P P P P P P P \n"
              "1 R N B Q K B N R \n"
              "  a b c d e f g h\n"
              "trait: blancs\n");
    // After e2e4 the pawn shows on rank 4, and the final line, exactly the last 13 characters,
    // names Black as the side to move.
    testing::play(b, "e2e4");
    const std::string text = b.pretty();
    EXPECT_NE(text.find("4 . . . . P . . . \n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "trait: noirs\n");
}

}  // namespace
}  // namespace quarvel
