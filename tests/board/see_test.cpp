/*
 * Checks static exchange evaluation on worked positions: each SeeCase gives a FEN, a move by
 * squares, its kind and promotion index, and the value see must return for the side to move. The
 * test also requires see to leave the board's FEN unchanged. A separate test changes g_config
 * piece values between calls to show that see reads them at each call.
 */
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/see.h"
#include "board/types.h"
#include "config/engine_config.h"

namespace quarvel {
namespace {

struct SeeCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int kind;
    int promoIndex;
    int expected;
};

// Gives gtest the case name to print instead of the raw struct bytes.
void PrintTo(const SeeCase& c, std::ostream* os) {
    *os << c.name;
}

Move move_of(const SeeCase& c) {
    return make_move(string_to_square(c.from), string_to_square(c.to), c.kind, c.promoIndex);
}

// The rows imply pawn 100, knight 336, rook 503, queen 1005 and king 20000. PromotionCapture wins
// the a8 rook plus a queen for the pawn: 503 + 1005 − 100 = 1408. Promotion index 0 makes a
// knight: 503 + 336 − 100 = 739. KingDefendsAlone loses the knight for a pawn: 100 − 336 = −236.
const SeeCase seeCases[] = {
    {"QuietMove", START_FEN, "e2", "e4", NORMAL, 0, 0},
    {"PromotionToEmptySquare", "7k/P7/8/8/8/8/8/K7 w - - 0 1", "a7", "a8", PROMOTION, 3, 0},
    {"PawnTakesUndefendedKnight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", NORMAL, 0, 336},
    {"PawnTakesDefendedKnight", "4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", NORMAL, 0, 236},
    {"QueenTakesDefendedPawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", NORMAL, 0, -905},
    {"QueenTakesUndefendedPawn", "4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", NORMAL, 0, 100},
    {"RookXRayRetakes", "4r2k/4r3/8/8/8/8/4R3/K3R3 w - - 0 1", "e2", "e7", NORMAL, 0, 503},
    {"EnPassantUndefended", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5", "d6", EN_PASSANT, 0, 100},
    {"PromotionCapture", "r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7", "a8", PROMOTION, 3, 1408},
    {"UnderPromotionCapture", "r6k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7", "a8", PROMOTION, 0, 739},
    {"KingDefendsAlone", "8/8/4k3/3p4/5N2/8/8/K7 w - - 0 1", "f4", "d5", NORMAL, 0, -236},
    {"KingRecaptureWouldBeAnswered", "8/8/4k3/3p4/5N2/8/8/K2R4 w - - 0 1", "f4", "d5", NORMAL, 0, 100},
    {"KingTakesDefendedPawn", "7k/8/8/2p5/3p4/3K4/8/8 w - - 0 1", "d3", "d4", NORMAL, 0, -19900},
    {"BlackMoverSideFlips", "4k3/8/8/4p3/3N4/2P5/8/4K3 b - - 0 1", "e5", "d4", NORMAL, 0, 236},
    // Black's rooks on h4 and d7 are equally cheap: h4 (lower square) goes first, so the
    // White rook behind d7 joins only later. Taking with d7 first would give 336.
    {"LowerSquareFirstAmongEquals", "3R4/3r4/7k/8/3n3r/4P3/8/K2Q4 w - - 0 1", "e3", "d4", NORMAL, 0, 237},
    // 34 pieces bear on d4: the exchange stops after 31 answers (uncapped it would be 117).
    {"CrowdedSquareStopsAtGainListEnd", "k2Q3b/B2R2B1/1BNqnb2/1NqRbN2/QQRqRrrq/1nbQBn2/1bnrNb2/B2R2BK w - - 0 1",
     "d3", "d4", NORMAL, 0, 0},
};

class SeeTest : public ::testing::TestWithParam<SeeCase> {};

TEST_P(SeeTest, ExchangeValue) {
    const SeeCase& c = GetParam();
    Board board;
    board.set_fen(c.fen);
    const std::string before = board.to_fen();
    EXPECT_EQ(see(board, move_of(c)), c.expected);
    // see must restore the board after playing out the exchange.
    EXPECT_EQ(board.to_fen(), before);
}

INSTANTIATE_TEST_SUITE_P(Worked, SeeTest, ::testing::ValuesIn(seeCases),
                         [](const ::testing::TestParamInfo<SeeCase>& info) { return info.param.name; });

// Values come from the configuration at every call.
TEST(SeeConfig, UsesConfiguredPieceValues) {
    // The global config is copied so the later checks can restore the default values.
    const EngineConfig saved = g_config;
    Board board;
    board.set_fen("4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1");
    const Move pxn = make_move(string_to_square("e4"), string_to_square("d5"));
    g_config.material_knight = 400;
    g_config.material_pawn = 90;
    // Pawn takes a pawn-defended knight: 400 − 90 = 310 under the changed values.
    EXPECT_EQ(see(board, pxn), 310);
    g_config = saved;
    // With the defaults back, this is again 336 − 100.
    EXPECT_EQ(see(board, pxn), 236);
}

}  // namespace
}  // namespace quarvel
