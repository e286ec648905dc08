/*
 * Measures single evaluation terms from outside through the global config. Weight is a member
 * pointer to an int32 field of EngineConfig. A case sets one middlegame or endgame weight,
 * evaluates the same FEN with it at zero and at 24, and compares the difference with the phase
 * times the expected count. Switch tests turn a term's enable flag off and require the loss to
 * equal zeroing all of its weights. Each helper ends by resetting g_config to a
 * default-constructed EngineConfig, so one measurement does not leak into the next.
 */
#include <cstdint>
#include <initializer_list>
#include <string>

#include "eval_test_support.h"

namespace quarvel {
namespace {

using Weight = std::int32_t EngineConfig::*;

// One measurement: a FEN and the pair of weight fields whose net number of firings it should show.
struct WeightCase {
    const char* fen;
    // Member pointer to the middlegame weight; expect_count sets it to 24 in the first run and to
    // 0 in the second, and the reverse for eg.
    Weight mg;
    Weight eg;
    int count;  // times the pair is added for White minus times for Black (subtractions negative)
};

class PieceTermsTest : public evaltest::ConfigRestoringTest {
protected:
    Board board;

    int eval_fen(const std::string& fen) {
        board.set_fen(fen);
        return evaltest::full_eval(board);
    }

    // Evaluates with the pair zeroed, then with the given values, and returns the difference, so
    // only this term's change remains. The reset at the end also undoes any change the caller made
    // to g_config before the call.
    int delta(const std::string& fen, Weight mg, Weight eg, int mgValue, int egValue) {
        g_config.*mg = 0;
        g_config.*eg = 0;
        const int base = eval_fen(fen);
        g_config.*mg = mgValue;
        g_config.*eg = egValue;
        const int moved = eval_fen(fen);
        g_config = EngineConfig{};
        return moved - base;
    }

    // A weight of 24 in one accumulator moves the blended score by phase (or 24 - phase) per count.
    void expect_count(const WeightCase& c) {
        board.set_fen(c.fen);
        const int phase = compute_phase(board);
        // Example: at phase 24 with count -2 the middlegame run must move the score by -48 and the
        // endgame run by 0.
        EXPECT_EQ(delta(c.fen, c.mg, c.eg, 24, 0), phase * c.count) << c.fen << " (middlegame)";
        EXPECT_EQ(delta(c.fen, c.mg, c.eg, 0, 24), (24 - phase) * c.count) << c.fen << " (endgame)";
    }

    // Returns on minus off. The on run uses whatever g_config holds at the call, and only the off
    // run has the flag at 0.
    int switch_delta(const std::string& fen, Weight onOff) {
        const int on = eval_fen(fen);
        g_config.*onOff = 0;
        const int off = eval_fen(fen);
        g_config = EngineConfig{};
        return on - off;
    }

    // Switching a term off removes exactly what its weights add.
    void expect_switch_removes(const std::string& fen, Weight onOff, std::initializer_list<Weight> weights) {
        const int bySwitch = switch_delta(fen, onOff);
        const int on = eval_fen(fen);
        for (Weight w : weights) g_config.*w = 0;
        const int zeroed = eval_fen(fen);
        g_config = EngineConfig{};
        // The not-equal check keeps a position where the term adds nothing from passing trivially.
        EXPECT_EQ(bySwitch, on - zeroed) << fen;
        EXPECT_NE(bySwitch, 0) << fen;
    }
};

TEST_F(PieceTermsTest, PawnStructureSwitchRemovesTheWholeTerm) {
    struct Case {
        const char* fen;
        int expected;
    };
    // Phase 0 shows the endgame points, phase 24 (six queens) the middlegame points.
    const Case cases[] = {
        // c2, c3: isolated 2 + doubled 25 + locked 8; passed -27, -32; free c3 34; king distances 2 x -55.
        {"4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", -170},
        // a6 passed 81, free 34, isolated -1, kings c7 and h8: 11 x (7 - 2).
        {"7k/2K5/P7/8/8/8/8/8 w - - 0 1", 169},
        // Two white candidates (-3 each) against Black's isolated d5 (-1).
        {"4k3/8/8/3p4/2PP4/8/8/4K3 w - - 0 1", -5},
        // isolated 30 + doubled 3 + locked 5; passed -28, -23; free c3 5.
        {"4kqqq/8/8/8/8/2P5/2P5/4KQQQ w - - 0 1", -84},
    };
    // Each expected value must hold for the FEN and for its colour mirror; the mirror swaps
    // colours and side to move together, so the side-to-move score is unchanged.
    for (const Case& c : cases) {
        EXPECT_EQ(switch_delta(c.fen, &EngineConfig::pawn_structure_enabled), c.expected) << c.fen;
        // The mirror has Black to move in Black's copy of the same position.
        EXPECT_EQ(switch_delta(evaltest::mirror_fen(c.fen), &EngineConfig::pawn_structure_enabled), c.expected)
            << c.fen;
    }
}

TEST_F(PieceTermsTest, PassedPawnKingDistanceIsEndgameOnly) {
    const std::string fen = "7k/2K5/P7/8/8/8/8/8 w - - 0 1";
    // This FEN is one of the phase-0 switch cases above, so the endgame weight reaches the score
    // unblended. Raising it from 0 to 1 adds the distance factor itself, the 7 - 2 = 5 listed
    // there.
    g_config.passed_pawn_king_distance_weight_eg = 0;
    const int base = eval_fen(fen);
    g_config.passed_pawn_king_distance_weight_eg = 1;
    EXPECT_EQ(eval_fen(fen) - base, 5);
    // Without a black king the term is left out.
    const std::string noKing = "8/2K5/P7/8/8/8/8/8 w - - 0 1";
    g_config.passed_pawn_king_distance_weight_eg = 0;
    const int bare = eval_fen(noKing);
    g_config.passed_pawn_king_distance_weight_eg = 1;
    // Equal scores at weight 0 and 1 show the term adds nothing when Black has no king.
    EXPECT_EQ(eval_fen(noKing), bare);
}

TEST_F(PieceTermsTest, PawnStructureWeightsCountTheirPawns) {
    using C = EngineConfig;
    // Doubled and locked count the rear c2 and c3 but not the front c5, so both give -2. The free
    // bonus is mirrored by a black e2 pawn for -1. For the supported bonus a rook on d1 or d8
    // shares the pawn's file, and the knight on d3 between d1 and d5 brings the count to 0.
    // Connected counts both a5 and b6, and candidate counts both c4 and d4.
    const WeightCase cases[] = {
        {"4k3/1p6/8/8/8/8/P1P5/4K2R w - - 0 1", &C::isolated_pawn_penalty_mg, &C::isolated_pawn_penalty_eg, -1},
        {"4k3/8/8/2P5/8/2P5/2P5/4K2R w - - 0 1", &C::doubled_pawn_penalty_mg, &C::doubled_pawn_penalty_eg, -2},
        {"4k3/8/8/2P5/8/2P5/2P5/4K2R w - - 0 1", &C::doubled_pawn_locked_penalty_mg,
         &C::doubled_pawn_locked_penalty_eg, -2},
        {"4k3/8/5p2/4p3/2P5/3P4/8/4K2R w - - 0 1", &C::backward_pawn_penalty_mg, &C::backward_pawn_penalty_eg, -1},
        {"k7/4P3/8/8/8/8/8/4K2R w - - 0 1", &C::passed_pawn_free_bonus_mg, &C::passed_pawn_free_bonus_eg, 1},
        {"k7/8/8/8/8/8/4p3/R5K1 w - - 0 1", &C::passed_pawn_free_bonus_mg, &C::passed_pawn_free_bonus_eg, -1},
        {"k7/8/8/3P4/8/8/8/3RK3 w - - 0 1", &C::passed_pawn_supported_bonus_mg,
         &C::passed_pawn_supported_bonus_eg, 1},
        {"k7/8/8/3P4/8/3N4/8/3RK3 w - - 0 1", &C::passed_pawn_supported_bonus_mg,
         &C::passed_pawn_supported_bonus_eg, 0},
        {"k2R4/8/8/3P4/8/8/8/4K3 w - - 0 1", &C::passed_pawn_supported_bonus_mg,
         &C::passed_pawn_supported_bonus_eg, 1},
        {"k7/8/1P6/P7/8/8/8/4K2R w - - 0 1", &C::passed_pawn_connected_bonus_mg,
         &C::passed_pawn_connected_bonus_eg, 2},
        {"k7/7p/8/8/P7/8/7P/4K2R w - - 0 1", &C::passed_pawn_outside_bonus_mg, &C::passed_pawn_outside_bonus_eg, 1},
        {"4k3/8/8/3p4/2PP4/8/8/4K2R w - - 0 1", &C::passed_pawn_candidate_bonus_mg,
         &C::passed_pawn_candidate_bonus_eg, 2},
    };
    for (const WeightCase& c : cases) expect_count(c);
}

TEST_F(PieceTermsTest, MobilityCountsFreeSquaresOutOfEnemyPawnReach) {
    using C = EngineConfig;
    // Worked counts from the back rank: a knight on a1 reaches b3 and c2 for 2. A bishop on b1
    // reaches a2 and c2 to h7 for 7. A rook on a1 reaches a2 to a8 and b1 to d1, the e1 king
    // stopping it, for 10. A queen adds b2 to h8 for 17. The a4 pawn attacks b3, which state_for
    // also leaves out of the mobility area.
    const WeightCase cases[] = {
        {"4k3/8/8/8/8/8/8/N3K3 w - - 0 1", &C::mobility_knight_mg, &C::mobility_knight_eg, 2},
        // An enemy piece counts, an own piece does not.
        {"4k3/8/8/8/8/8/2r5/N3K3 w - - 0 1", &C::mobility_knight_mg, &C::mobility_knight_eg, 2},
        {"4k3/8/8/8/8/8/2P5/N3K3 w - - 0 1", &C::mobility_knight_mg, &C::mobility_knight_eg, 1},
        // b3 holds an enemy bishop but an enemy pawn guards it.
        {"4k3/8/8/8/p7/1b6/8/N3K3 w - - 0 1", &C::mobility_knight_mg, &C::mobility_knight_eg, 1},
        {"4k3/8/8/8/8/8/8/1B2K3 w - - 0 1", &C::mobility_bishop_mg, &C::mobility_bishop_eg, 7},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &C::mobility_rook_mg, &C::mobility_rook_eg, 10},
        {"4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", &C::mobility_queen_mg, &C::mobility_queen_eg, 17},
    };
    for (const WeightCase& c : cases) expect_count(c);
    // All four piece types stand on one board, so the one switch must remove all eight weights at
    // once.
    expect_switch_removes("4k3/8/8/8/8/8/8/RNBQK3 w - - 0 1", &C::mobility_enabled,
                          {&C::mobility_knight_mg, &C::mobility_knight_eg, &C::mobility_bishop_mg,
                           &C::mobility_bishop_eg, &C::mobility_rook_mg, &C::mobility_rook_eg,
                           &C::mobility_queen_mg, &C::mobility_queen_eg});
}

TEST_F(PieceTermsTest, RookFileBonusesByPawnsOnTheFile) {
    using C = EngineConfig;
    // Open means no pawn on the rook's file and semi-open only enemy pawns; an own a2 pawn gives
    // neither. With b7 beside it a7 is not isolated, so that file gives no target bonus.
    const WeightCase cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_open_file_bonus_mg, &C::rook_open_file_bonus_eg, 1},
        {"4k3/pp6/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_open_file_bonus_mg, &C::rook_open_file_bonus_eg, 0},
        {"4k3/pp6/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_semi_open_file_bonus_mg, &C::rook_semi_open_file_bonus_eg, 1},
        {"4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", &C::rook_open_file_bonus_mg, &C::rook_open_file_bonus_eg, 0},
        {"4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", &C::rook_semi_open_file_bonus_mg, &C::rook_semi_open_file_bonus_eg, 0},
        // The isolated a7 makes the a-file a target: no semi-open bonus, the target bonus instead.
        {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_semi_open_file_bonus_mg, &C::rook_semi_open_file_bonus_eg, 0},
        {"4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_target_file_bonus_mg, &C::rook_target_file_bonus_eg, 1},
        {"4k3/pp6/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_target_file_bonus_mg, &C::rook_target_file_bonus_eg, 0},
    };
    for (const WeightCase& c : cases) expect_count(c);
    // The a1 rook has a semi-open file behind a7 and the h1 rook an open one, so the switch must
    // cover both weight pairs.
    expect_switch_removes("4k3/pp6/8/8/8/8/8/R3K2R w - - 0 1", &C::rook_open_files_enabled,
                          {&C::rook_open_file_bonus_mg, &C::rook_open_file_bonus_eg,
                           &C::rook_semi_open_file_bonus_mg, &C::rook_semi_open_file_bonus_eg});
    expect_switch_removes("4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", &C::rook_target_files_enabled,
                          {&C::rook_target_file_bonus_mg, &C::rook_target_file_bonus_eg});
}

TEST_F(PieceTermsTest, OutpostsAndKingInfiltration) {
    using C = EngineConfig;
    // d5 is an outpost of the e4 pawn for knight and bishop, and a black c7 pawn, which can reach
    // c6 and hit d5, takes it away. A rook or queen on e5 with the black king on e8 scores.
    // Guarding e5 from d6, moving the king to a8 or removing it gives 0.
    const WeightCase cases[] = {
        {"4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", &C::outpost_knight_bonus_mg, &C::outpost_knight_bonus_eg, 1},
        {"4k3/8/8/3B4/4P3/8/8/4K3 w - - 0 1", &C::outpost_bishop_bonus_mg, &C::outpost_bishop_bonus_eg, 1},
        {"4k3/2p5/8/3N4/4P3/8/8/4K3 w - - 0 1", &C::outpost_knight_bonus_mg, &C::outpost_knight_bonus_eg, 0},
        {"4k3/8/8/4R3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_rook_bonus_mg,
         &C::king_infiltration_rook_bonus_eg, 1},
        {"4k3/8/8/4Q3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_queen_bonus_mg,
         &C::king_infiltration_queen_bonus_eg, 1},
        {"4k3/8/3p4/4R3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_rook_bonus_mg,
         &C::king_infiltration_rook_bonus_eg, 0},
        {"k7/8/8/4R3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_rook_bonus_mg,
         &C::king_infiltration_rook_bonus_eg, 0},
        {"8/8/8/4R3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_rook_bonus_mg,
         &C::king_infiltration_rook_bonus_eg, 0},
    };
    for (const WeightCase& c : cases) expect_count(c);
    // Only the knight stands on the outpost, so zeroing the knight weights alone must match the
    // switch.
    expect_switch_removes("4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", &C::outposts_enabled,
                          {&C::outpost_knight_bonus_mg, &C::outpost_knight_bonus_eg});
    expect_switch_removes("4k3/8/8/4R3/8/8/8/4K3 w - - 0 1", &C::king_infiltration_enabled,
                          {&C::king_infiltration_rook_bonus_mg, &C::king_infiltration_rook_bonus_eg});
}

TEST_F(PieceTermsTest, PiecePairsCountOnceFromTwoPieces) {
    using C = EngineConfig;
    // A pair counts once: three knights give -1 just as two do, and a single bishop gives 0.
    const WeightCase cases[] = {
        {"4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", &C::bishop_pair_bonus_mg, &C::bishop_pair_bonus_eg, 1},
        {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", &C::bishop_pair_bonus_mg, &C::bishop_pair_bonus_eg, 0},
        {"4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", &C::knight_pair_penalty_mg, &C::knight_pair_penalty_eg, -1},
        {"4k3/8/8/8/8/8/8/1NN1K1N1 w - - 0 1", &C::knight_pair_penalty_mg, &C::knight_pair_penalty_eg, -1},
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", &C::rook_pair_penalty_mg, &C::rook_pair_penalty_eg, -1},
    };
    for (const WeightCase& c : cases) expect_count(c);
}

TEST_F(PieceTermsTest, ImbalancePatternsMatchExactCounts) {
    using C = EngineConfig;
    // A pattern must match exactly. Adding a knight to rook and bishop against the queen drops it
    // to 0, and swapping colours gives -1. Pawns count too: a fifth black pawn ends the
    // two-knights-and-bishop case, and White needs three pawns against two for bishop and pawn
    // against rook.
    const WeightCase cases[] = {
        {"4k3/8/8/3q4/8/8/8/2B1K2R w - - 0 1", &C::imbalance_rook_bishop_vs_queen_mg,
         &C::imbalance_rook_bishop_vs_queen_eg, 1},
        {"4k3/8/8/3q4/8/8/8/1NB1K2R w - - 0 1", &C::imbalance_rook_bishop_vs_queen_mg,
         &C::imbalance_rook_bishop_vs_queen_eg, 0},
        {"2b1k2r/8/8/8/3Q4/8/8/4K3 w - - 0 1", &C::imbalance_rook_bishop_vs_queen_mg,
         &C::imbalance_rook_bishop_vs_queen_eg, -1},
        {"4k3/pp6/8/3q4/8/8/8/1N2K2R w - - 0 1", &C::imbalance_rook_knight_vs_queen_mg,
         &C::imbalance_rook_knight_vs_queen_eg, 1},
        {"4k3/pppp4/8/3q4/8/8/PP6/1NB1K1N1 w - - 0 1", &C::imbalance_two_knights_bishop_vs_queen_mg,
         &C::imbalance_two_knights_bishop_vs_queen_eg, 1},
        {"4k3/ppppp3/8/3q4/8/8/PP6/1NB1K1N1 w - - 0 1", &C::imbalance_two_knights_bishop_vs_queen_mg,
         &C::imbalance_two_knights_bishop_vs_queen_eg, 0},
        {"4k3/pppp4/8/3q4/8/8/PP6/1BB1K1N1 w - - 0 1", &C::imbalance_two_bishops_knight_vs_queen_mg,
         &C::imbalance_two_bishops_knight_vs_queen_eg, 1},
        {"r3k3/pp6/8/8/8/8/PPP5/4KB2 w - - 0 1", &C::imbalance_bishop_pawn_vs_rook_mg,
         &C::imbalance_bishop_pawn_vs_rook_eg, 1},
        {"r3k3/pp6/8/8/8/8/PP6/4KB2 w - - 0 1", &C::imbalance_bishop_pawn_vs_rook_mg,
         &C::imbalance_bishop_pawn_vs_rook_eg, 0},
    };
    for (const WeightCase& c : cases) expect_count(c);
}

}  // namespace
}  // namespace quarvel
