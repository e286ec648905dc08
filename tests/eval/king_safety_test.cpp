#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "eval/king_safety.h"
#include "eval_test_support.h"
#include "term_state.h"

namespace quarvel {
namespace {

using evaltest::ConfigRestoringTest;
using evaltest::full_eval;
using termtest::added_by;
using termtest::Added;

Added shelter_of(const std::string& fen) {
    Board b;
    b.set_fen(fen);
    return added_by(b, term_king_shelter);
}

class KingShelter : public ConfigRestoringTest {};

struct ShelterCase {
    const char* fen;
    int stormPerRank;
    int chainStorm;
    int white;
    int black;
};

TEST_F(KingShelter, ShelterStormAndLockedCentre) {
    const ShelterCase cases[] = {
        // g1 behind f2 g2 h2: three pawns; g8 with no pawns at all: three open files.
        {"6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1", 9, 1, 6, -51},
        {"6k1/8/8/8/8/8/5PP1/6K1 w - - 0 1", 9, 1, -13, -51},
        // A storming pawn level with the king costs the base; one rank away nothing.
        {"6k1/8/8/8/8/6Kp/5PPP/8 w - - 0 1", 9, 1, 4, -32},
        {"6k1/8/8/8/7p/6K1/5PPP/8 w - - 0 1", 9, 1, 6, -32},
        // Enemy pawns behind the king storm too.
        {"6k1/8/8/8/8/6K1/5PPp/8 w - - 0 1", 1, 1, 4 - 17 - 1, -32},
        // Stormers on both sides of the king's rank: the nearer one (h3, below) counts.
        {"6k1/8/7p/8/6K1/7p/5PP1/8 w - - 0 1", 1, 1, 4 - 17 - 1, 4 - 34},
        // A king on the edge looks at two files only.
        {"7k/8/8/8/8/8/PPP5/K7 w - - 0 1", 9, 1, 4, -34},
        // Locked centre: the chain storm takes over from the storm.
        {"q5k1/8/4p3/3pP3/3P4/6Kp/5PPP/Q7 w - - 0 1", 9, 1, 6, -32},
        {"q5k1/8/4p3/3pP3/3P4/6Kp/5PPP/Q7 w - - 0 1", 9, 0, 4, -32},
        // Locked centre without queens: the shelter shrinks, truncated toward zero.
        {"6k1/8/4p3/3pP3/3P4/6Kp/5PPP/8 w - - 0 1", 9, 1, 4, -22},
    };
    for (const ShelterCase& c : cases) {
        g_config.king_storm_penalty_per_rank_away = c.stormPerRank;
        g_config.chain_storm_enabled = c.chainStorm;
        const Added a = shelter_of(c.fen);
        EXPECT_EQ(a.mg[WHITE], c.white) << c.fen;
        EXPECT_EQ(a.mg[BLACK], c.black) << c.fen;
        EXPECT_EQ(a.eg[WHITE], 0) << c.fen;
        EXPECT_EQ(a.eg[BLACK], 0) << c.fen;
    }
}

TEST_F(KingShelter, MissingKingAndSwitch) {
    Added a = shelter_of("8/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 6);
    EXPECT_EQ(a.mg[BLACK], 0);
    g_config.king_shelter_enabled = 0;
    a = shelter_of("6k1/8/8/8/8/8/5PPP/6K1 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.mg[BLACK], 0);
}

class ChainStorm : public ConfigRestoringTest {};

// Locked centre; White's g4 and h5 bear down on the king on g8 (8 + 11).
constexpr const char* CHAIN_FEN = "6k1/8/4p3/3pP2P/3P2P1/8/8/R2Q2K1 w - - 0 1";

TEST_F(ChainStorm, BonusAndReductions) {
    struct Case {
        const char* fen;
        int white;
    } const cases[] = {
        {CHAIN_FEN, 19},
        {"6k1/8/4p3/3pP2P/3P2P1/8/8/3Q2K1 w - - 0 1", 13},  // no rook: 19 x 70 / 100
        {"6k1/8/4p3/3pP2P/3P2P1/8/8/R5K1 w - - 0 1", 11},   // no queen: 19 x 60 / 100
        {"6k1/8/4p3/3pP2P/3P2P1/8/8/6K1 w - - 0 1", 5},     // neither: 19 x 30 / 100
        {"6k1/4p3/8/3pP2P/3P2P1/8/8/R2Q2K1 w - - 0 1", 0},  // centre not locked
        {"8/8/4p3/3pP2P/3P2P1/8/8/R2Q2K1 w - - 0 1", 0},    // no king to storm
    };
    for (const auto& c : cases) {
        Board b;
        b.set_fen(c.fen);
        const Added a = added_by(b, term_chain_storm);
        EXPECT_EQ(a.mg[WHITE], c.white) << c.fen;
        EXPECT_EQ(a.mg[BLACK], 0) << c.fen;
        EXPECT_EQ(a.eg[WHITE], 0) << c.fen;
    }
}

TEST_F(ChainStorm, ReductionNeverGoesNegative) {
    g_config.chain_storm_no_queen_reduction_pct = 90;
    Board b;
    b.set_fen("6k1/8/4p3/3pP2P/3P2P1/8/8/6K1 w - - 0 1");
    EXPECT_EQ(added_by(b, term_chain_storm).mg[WHITE], 0);
}

TEST_F(ChainStorm, SwitchedOff) {
    g_config.chain_storm_enabled = 0;
    Board b;
    b.set_fen(CHAIN_FEN);
    EXPECT_EQ(added_by(b, term_chain_storm).mg[WHITE], 0);
}

class MinorityAttack : public ConfigRestoringTest {};

TEST_F(MinorityAttack, NeedsPatternRookAndLockedCentre) {
    struct Case {
        const char* fen;
        int mg;
        int eg;
    } const cases[] = {
        // a4 and b2: relative ranks 3 and 1.
        {"6k1/pp6/2p1p3/3pP3/P2P4/8/1P6/5RK1 w - - 0 1", 16, 8},
        {"6k1/pp6/2p1p3/3pP3/P2P4/8/1P6/6K1 w - - 0 1", 0, 0},   // no rook
        {"6k1/pp2p3/2p5/3pP3/P2P4/8/1P6/5RK1 w - - 0 1", 0, 0},  // centre open
        {"6k1/pp6/4p3/3pP3/P2P4/8/1P6/5RK1 w - - 0 1", 0, 0},    // no black c-pawn
    };
    for (const auto& c : cases) {
        Board b;
        b.set_fen(c.fen);
        const Added a = added_by(b, term_minority_attack);
        EXPECT_EQ(a.mg[WHITE], c.mg) << c.fen;
        EXPECT_EQ(a.eg[WHITE], c.eg) << c.fen;
        EXPECT_EQ(a.mg[BLACK], 0) << c.fen;
    }
}

TEST_F(MinorityAttack, BlackUsesRelativeRanks) {
    Board b;
    // Mirror of the white case: a5 and b7 are relative ranks 3 and 1.
    b.set_fen("5rk1/1p6/8/p2p4/3Pp3/2P1P3/PP6/6K1 w - - 0 1");
    const Added a = added_by(b, term_minority_attack);
    EXPECT_EQ(a.mg[BLACK], 16);
    EXPECT_EQ(a.eg[BLACK], 8);
    EXPECT_EQ(a.mg[WHITE], 0);
}

class KingDanger : public ConfigRestoringTest {
protected:
    Added danger_of(const std::string& fen) {
        Board b;
        b.set_fen(fen);
        return added_by(b, term_king_danger);
    }
    // With both scales at 100 each accumulator shows the raw danger.
    void show_raw_danger() {
        g_config.king_danger_scale_mg_pct = 100;
        g_config.king_danger_scale_eg_pct = 100;
    }
};

// White's queen sits boxed in on d1 behind c2 d2 e2, reaching neither zone nor check square.
TEST_F(KingDanger, KnightAimingAtZoneWithAndWithoutQueen) {
    Added a = danger_of("7k/5ppp/8/5N2/8/8/2PPP3/1K1Q4 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 13);  // 18 x 77 / 100
    EXPECT_EQ(a.eg[WHITE], 4);   // 18 x 27 / 100
    EXPECT_EQ(a.mg[BLACK], 0);
    EXPECT_EQ(a.eg[BLACK], 0);
    a = danger_of("7k/5ppp/8/5N2/8/8/2PPP3/1K6 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 8);  // 11 = 65 x 18 / 100
    EXPECT_EQ(a.eg[WHITE], 2);
}

TEST_F(KingDanger, NegativeDangerTruncatesTowardZero) {
    const Added a = danger_of("7k/5ppp/8/8/8/8/2PPP3/1K1Q2R1 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], -5);
    EXPECT_EQ(a.eg[WHITE], -1);
}

// Only the first own piece on a line is lifted: a second one behind it still blocks.
TEST_F(KingDanger, XrayLiftsOnlyTheFirstOwnPiece) {
    show_raw_danger();
    EXPECT_EQ(danger_of("6k1/6p1/8/8/3P4/2P5/1BPPP3/1K1Q4 w - - 0 1").mg[WHITE], 0);
}

TEST_F(KingDanger, XrayThroughOwnPieceFollowsTheDivisor) {
    show_raw_danger();
    const char* fen = "6k1/6p1/8/8/8/2P5/1BPPP3/1K1Q4 w - - 0 1";
    const struct {
        int divisor;
        int danger;
    } cases[] = {{1, -3}, {2, -1}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        g_config.king_danger_xray_divisor = c.divisor;
        EXPECT_EQ(danger_of(fen).mg[WHITE], c.danger) << "divisor " << c.divisor;
    }
}

TEST_F(KingDanger, SafeChecksAndDeflection) {
    show_raw_danger();
    const struct {
        const char* fen;
        int danger;
    } cases[] = {
        // Ne5: f7 is a safe knight check, g6 is covered by h7, which does not guard the zone.
        {"7k/6pp/8/4N3/8/8/2PPP3/1K1Q4 w - - 0 1", 116},
        // The rook on f8 covers f7 and also guards g8 in the zone.
        {"5r1k/6pp/8/4N3/8/8/2PPP3/1K1Q4 w - - 0 1", 15},
        // Ra7 aims at the zone (-7); its check square g7 touches the king, so it earns the deflection.
        {"5rk1/R7/8/8/8/8/2PPP1P1/1K1Q4 w - - 0 1", -7 + 15},
        // Nd4: f5 is safe; e6 is covered by the f7 pawn, which also guards g6 in the zone.
        {"8/5pk1/8/8/3N4/8/2PPP1P1/1K1Q4 w - - 0 1", 116 + 15},
        // Only the seventeenth black knight, f8, covers g6, and it guards h7: a defender needs no record.
        {"5n1k/8/8/4N3/Q2K4/8/nnnnnnnn/nnnnnnnn w - - 0 1", 116 + 15},
    };
    for (const auto& c : cases) EXPECT_EQ(danger_of(c.fen).mg[WHITE], c.danger) << c.fen;
}

TEST_F(KingDanger, PiecesBeyondTheSixteenthAreNotRecorded) {
    // The seventeenth knight (f6) attacks g8 and h7 but has no record; alone it counts.
    Added a = danger_of("7k/8/5N2/8/8/K7/NNNNNNNN/NNNNNNNN w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.eg[WHITE], 0);
    a = danger_of("7k/8/5N2/8/8/K7/8/8 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 8);
    EXPECT_EQ(a.eg[WHITE], 2);
}

TEST_F(KingDanger, NeedsTheDefendingKing) {
    const Added a = danger_of("8/5ppp/8/5N2/8/8/2PPP3/1K1Q4 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.eg[WHITE], 0);
}

TEST_F(KingDanger, SwitchedOff) {
    g_config.king_danger_enabled = 0;
    const Added a = danger_of("7k/5ppp/8/5N2/8/8/2PPP3/1K1Q4 w - - 0 1");
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.eg[WHITE], 0);
}

// Switching a term off takes exactly its own contribution out of evaluate(). At phase 24 the
// score is the middlegame difference alone, so that contribution is exact.
class KingSafetyInEvaluate : public ConfigRestoringTest {
protected:
    static int signed_mg(const Board& b, const Added& a) {
        const int diff = a.mg[WHITE] - a.mg[BLACK];
        return b.sideToMove == WHITE ? diff : -diff;
    }

    // Returns how many positions had a non-zero contribution.
    template <class Expected>
    int check_switch(std::int32_t EngineConfig::*flag, Expected expected) {
        int nonZero = 0;
        for (const std::string& fen : termtest::fens_of("openings.epd")) {
            Board b;
            b.set_fen(fen);
            if (compute_phase(b) != MAX_PHASE) continue;
            const int want = expected(b);
            const int on = full_eval(b);
            const std::int32_t saved = g_config.*flag;
            g_config.*flag = 0;
            const int off = full_eval(b);
            g_config.*flag = saved;
            EXPECT_EQ(on - off, want) << fen;
            if (want != 0) ++nonZero;
        }
        return nonZero;
    }
};

TEST_F(KingSafetyInEvaluate, ShelterSwitch) {
    const int n = check_switch(&EngineConfig::king_shelter_enabled,
                               [](const Board& b) { return signed_mg(b, added_by(b, term_king_shelter)); });
    EXPECT_GT(n, 100);
}

TEST_F(KingSafetyInEvaluate, KingDangerSwitch) {
    const int n = check_switch(&EngineConfig::king_danger_enabled,
                               [](const Board& b) { return signed_mg(b, added_by(b, term_king_danger)); });
    EXPECT_GT(n, 100);
}

// The chain-storm switch also brings back the shelter's storm part in a locked centre.
TEST_F(KingSafetyInEvaluate, ChainStormSwitch) {
    const int n = check_switch(&EngineConfig::chain_storm_enabled, [](const Board& b) {
        const int on = signed_mg(b, added_by(b, term_king_shelter)) + signed_mg(b, added_by(b, term_chain_storm));
        g_config.chain_storm_enabled = 0;
        const int off = signed_mg(b, added_by(b, term_king_shelter));
        g_config.chain_storm_enabled = 1;
        return on - off;
    });
    EXPECT_GT(n, 0);
}

TEST_F(KingSafetyInEvaluate, MinorityAttackSwitch) {
    check_switch(&EngineConfig::minority_attack_enabled,
                 [](const Board& b) { return signed_mg(b, added_by(b, term_minority_attack)); });
    // A locked centre with White's minority attack under way, at phase 24.
    Board b;
    b.set_fen("r1bq1rk1/pp2bppp/2n1pn2/2ppP3/3P4/P1NB1N2/1P3PPP/R1BQ1RK1 w - - 0 1");
    ASSERT_EQ(compute_phase(b), MAX_PHASE);
    const int on = full_eval(b);
    g_config.minority_attack_enabled = 0;
    EXPECT_EQ(on - full_eval(b), 4 * 2 + 4 * 1);
}

TEST_F(KingSafetyInEvaluate, PositionsThatSetFenAcceptsDoNotBreakTheTerms) {
    const char* fens[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "8/8/8/3n4/8/8/5PPP/R3K3 w - - 0 1",
        "QQQQQQQQ/QQ6/8/8/8/8/8/k6K w - - 0 1",
        "PPPPPPPP/8/8/4k3/8/8/8/pppp1K1p b - - 0 1",
        "7k/8/5N2/8/8/K7/NNNNNNNN/NNNNNNNN w - - 0 1",
        "nnnnnnnn/nnnnnnnn/n7/8/8/8/8/k1K5 b - - 0 1",
    };
    for (const char* fen : fens) {
        Board b;
        b.set_fen(fen);
        EvalState st = termtest::state_for(b);
        term_king_shelter(b, st);
        term_chain_storm(b, st);
        term_minority_attack(b, st);
        term_king_danger(b, st);
        const int score = full_eval(b);
        EXPECT_LE(score, EVAL_LIMIT) << fen;
        EXPECT_GE(score, -EVAL_LIMIT) << fen;
    }
}

}  // namespace
}  // namespace quarvel
