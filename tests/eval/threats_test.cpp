#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "eval/threats.h"
#include "eval_test_support.h"
#include "term_state.h"

namespace quarvel {
namespace {

using evaltest::ConfigRestoringTest;
using evaltest::full_eval;
using termtest::added_by;
using termtest::Added;

template <class Term>
Added added_on(const std::string& fen, Term term) {
    Board b;
    b.set_fen(fen);
    return added_by(b, term);
}

class Threats : public ConfigRestoringTest {};

TEST_F(Threats, PawnForkingKnightAndRook) {
    const Added a = added_on("4k3/8/8/3n1r2/4P3/8/8/4K3 w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], 17 + 4);
    EXPECT_EQ(a.eg[WHITE], 17 + 4);
    // Black's exchange threats: e4xd5 wins 236 (the rook retakes), e4xf5 wins 503.
    EXPECT_EQ(a.mg[BLACK], -(11 + 25));
    EXPECT_EQ(a.eg[BLACK], -(11 + 25));
}

TEST_F(Threats, ExchangeValueSharesAndNonWinningExchanges) {
    const struct {
        const char* fen;
        int white;
    } cases[] = {
        {"4k3/8/8/3p4/4N3/5P2/8/4K3 w - - 0 1", -11},   // d5xe4, f3xe4: 236
        {"4r1k1/8/8/8/4N3/5P2/8/4K3 w - - 0 1", 0},     // Re8xe4 loses the exchange: -167
        {"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", 0},         // nothing attacks
        {"8/8/8/3k4/4B3/8/8/7K w - - 0 1", 0},           // only the king attacks: no capturer
    };
    for (const auto& c : cases) {
        const Added a = added_on(c.fen, term_threats);
        EXPECT_EQ(a.mg[WHITE], c.white) << c.fen;
        EXPECT_EQ(a.eg[WHITE], c.white) << c.fen;
    }
}

// Rd4, covered by c3, attacked by Nb5 and Bf6. Bishop first: the exchange is worth 293; knight
// first: 267. The cheaper attacker follows the pawn-count adjusted values.
TEST_F(Threats, CapturerFollowsTheAdjustedPieceValues) {
    // 16 pawns: bishop 310 < knight 336.
    Added a = added_on("6k1/ppppp1pp/5b1p/1n6/3R4/P1P5/PP2PPPP/6K1 w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], -14);
    // 10 pawns: knight 300 < bishop 346.
    a = added_on("6k1/2ppp1pp/5b2/1n6/3R4/2P5/PP4PP/6K1 w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], -13);
}

TEST_F(Threats, HangingPiecesWhenExchangesAreOff) {
    g_config.threat_see_enabled = 0;
    // The bishop attacked by the king alone is hanging; no pawns: bishop worth 310 + 6 x 16.
    Added a = added_on("8/8/8/3k4/4B3/8/8/7K w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], -(20 * 406 / 100));
    g_config.kaufman_enabled = 0;
    a = added_on("8/8/8/3k4/4B3/8/8/7K w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], -62);
    EXPECT_EQ(a.eg[WHITE], -62);
    // Defended by its king: not hanging.
    a = added_on("8/8/8/3k4/4B3/5K2/8/8 w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], 0);
}

TEST_F(Threats, SwitchedOff) {
    g_config.threats_enabled = 0;
    const Added a = added_on("4k3/8/8/3n1r2/4P3/8/8/4K3 w - - 0 1", term_threats);
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.mg[BLACK], 0);
}

class Pins : public ConfigRestoringTest {};

TEST_F(Pins, TypeBonusAndAttackedBonus) {
    const struct {
        const char* fen;
        Color side;
        int mg;
        int eg;
    } cases[] = {
        {"4k3/8/2n5/1B6/8/8/8/2R3K1 w - - 0 1", WHITE, 17 - 13, 54 + 46},  // knight pinned, attacked twice
        {"4k3/8/2n5/1B6/8/8/8/6K1 w - - 0 1", WHITE, 17, 54},              // attacked once
        {"4k3/3p4/8/1B6/8/8/8/3R2K1 w - - 0 1", WHITE, -13, 46},           // pawn: attacked bonus only
        {"4k3/8/2b5/1B6/8/8/8/6K1 w - - 0 1", WHITE, 3, 60},
        {"4k3/4r3/8/8/8/8/8/4R1K1 w - - 0 1", WHITE, 93, -104},
        {"4k3/8/2q5/1B6/8/8/8/6K1 w - - 0 1", WHITE, 77, -104},
        {"6k1/8/8/8/1b6/2N5/8/4K3 w - - 0 1", BLACK, 17, 54},             // Black pins a white knight
        {"4k3/8/2n5/1n6/B7/8/8/6K1 w - - 0 1", WHITE, 0, 0},               // two pieces between: no pin
    };
    for (const auto& c : cases) {
        const Added a = added_on(c.fen, term_pins);
        EXPECT_EQ(a.mg[c.side], c.mg) << c.fen;
        EXPECT_EQ(a.eg[c.side], c.eg) << c.fen;
        EXPECT_EQ(a.mg[c.side ^ 1], 0) << c.fen;
        EXPECT_EQ(a.eg[c.side ^ 1], 0) << c.fen;
    }
    g_config.pins_enabled = 0;
    EXPECT_EQ(added_on(cases[0].fen, term_pins).eg[WHITE], 0);
}

class ExtendedThreats : public ConfigRestoringTest {
protected:
    // Isolates the other parts from the restricted squares, which nearly every position has.
    void no_restricted_squares() {
        g_config.restricted_piece_bonus_mg = 0;
        g_config.restricted_piece_bonus_eg = 0;
    }
};

TEST_F(ExtendedThreats, RestrictedSquares) {
    // Kings on e4 and e6 both attack d5, e5 and f5.
    const Added a = added_on("8/8/4k3/8/4K3/8/8/8 w - - 0 1", term_threats_extended);
    for (Color c : {WHITE, BLACK}) {
        EXPECT_EQ(a.mg[c], -8 * 3);
        EXPECT_EQ(a.eg[c], 16 * 3);
    }
}

TEST_F(ExtendedThreats, KingNextToUndefendedPiece) {
    no_restricted_squares();
    Added a = added_on("7k/8/8/4n3/4K3/8/8/8 w - - 0 1", term_threats_extended);
    EXPECT_EQ(a.mg[WHITE], -7);
    EXPECT_EQ(a.eg[WHITE], -7);
    a = added_on("8/8/5k2/4n3/4K3/8/8/8 w - - 0 1", term_threats_extended);  // the black king defends
    EXPECT_EQ(a.mg[WHITE], 0);
    a = added_on("7k/8/8/4p3/4K3/8/8/8 w - - 0 1", term_threats_extended);  // pawns are no targets
    EXPECT_EQ(a.mg[WHITE], 0);
}

TEST_F(ExtendedThreats, SafePawnPushes) {
    no_restricted_squares();
    const struct {
        const char* fen;
        Color side;
        int bonus;
    } cases[] = {
        {"7k/8/3n4/8/4P3/8/8/K7 w - - 0 1", WHITE, 12},     // e5 would hit d6
        {"7k/8/3n1p2/8/4P3/8/8/K7 w - - 0 1", WHITE, 0},    // f6 guards e5
        {"7k/8/3n4/4b3/4P3/8/8/K7 w - - 0 1", WHITE, 0},    // e5 is occupied
        {"7k/8/3p4/8/4P3/8/8/K7 w - - 0 1", WHITE, 0},      // pawns are no targets
        {"7k/4p3/8/3N4/8/8/8/K7 w - - 0 1", BLACK, 12},     // e6 would hit d5
        {"4P2k/8/8/8/8/8/8/K3p3 w - - 0 1", WHITE, 0},      // pawns on the last ranks push nowhere
    };
    for (const auto& c : cases) {
        const Added a = added_on(c.fen, term_threats_extended);
        EXPECT_EQ(a.mg[c.side], c.bonus) << c.fen;
        EXPECT_EQ(a.eg[c.side], c.bonus) << c.fen;
    }
}

TEST_F(ExtendedThreats, LoneQueenThreats) {
    no_restricted_squares();
    // Na2 reaches c3, a knight check of d5; Rg1 reaches d1 on the queen's file.
    Added a = added_on("K6k/8/8/3q4/8/8/N7/6R1 w - - 0 1", term_threats_extended);
    EXPECT_EQ(a.mg[WHITE], 8 + 5);
    EXPECT_EQ(a.eg[WHITE], 8 + 5);
    // A bishop and a rook on lines to the queen: the bonus once.
    a = added_on("K6k/8/8/3q4/8/8/6B1/6R1 w - - 0 1", term_threats_extended);
    EXPECT_EQ(a.mg[WHITE], 5);
    // Two queens: no lone queen.
    a = added_on("K6k/8/q7/3q4/8/8/N7/6R1 w - - 0 1", term_threats_extended);
    EXPECT_EQ(a.mg[WHITE], 0);
}

TEST_F(ExtendedThreats, SwitchedOff) {
    g_config.threats_extended_enabled = 0;
    const Added a = added_on("8/8/4k3/8/4K3/8/8/8 w - - 0 1", term_threats_extended);
    EXPECT_EQ(a.mg[WHITE], 0);
    EXPECT_EQ(a.eg[BLACK], 0);
}

class Space : public ConfigRestoringTest {};

TEST_F(Space, StartPosition) {
    const Added a = added_on(START_FEN, term_space);
    EXPECT_EQ(a.mg[WHITE], 24);
    EXPECT_EQ(a.mg[BLACK], 24);
    EXPECT_EQ(a.eg[WHITE], 0);
}

TEST_F(Space, PawnAttacksAndPhaseScaling) {
    Board b;
    b.set_fen("4k3/8/8/4p3/8/8/8/4K3 w - - 0 1");  // e5 takes d4 and f4 from White
    EvalState st = termtest::state_for(b);
    st.phase = 13;
    term_space(b, st);
    EXPECT_EQ(st.mgScore[WHITE], 2 * 10 * 13 / 24);  // 10, not 0: the product comes first
    EXPECT_EQ(st.mgScore[BLACK], 2 * 12 * 13 / 24);
    g_config.space_enabled = 0;
    st = termtest::state_for(b);
    term_space(b, st);
    EXPECT_EQ(st.mgScore[WHITE], 0);
}

class Initiative : public ConfigRestoringTest {
protected:
    int adjusted(const std::string& fen, int whiteEg, int blackEg, bool scale = false) {
        Board b;
        b.set_fen(fen);
        EvalState st = termtest::state_for(b);
        st.egScore[WHITE] = whiteEg;
        st.egScore[BLACK] = blackEg;
        int egDiff = whiteEg - blackEg;
        term_initiative(b, egDiff);
        if (scale) term_scale_factor(b, st, egDiff);
        return egDiff;
    }
};

TEST_F(Initiative, MovesTheEndgameDifferenceAwayFromZero) {
    const char* bothWings = "4k3/p7/8/8/8/8/7P/4K3 w - - 0 1";
    EXPECT_EQ(adjusted(bothWings, 50, 0), 83);
    EXPECT_EQ(adjusted(bothWings, 0, 50), -83);
    EXPECT_EQ(adjusted(bothWings, 50, 50), 0);
    EXPECT_EQ(adjusted("4k3/7p/8/8/8/8/4P3/4K3 w - - 0 1", 50, 0), 50);  // king side only
    g_config.initiative_enabled = 0;
    EXPECT_EQ(adjusted(bothWings, 50, 0), 50);
}

TEST_F(Initiative, OppositeBishopScaling) {
    // Bc2 and Bd6 stand on squares of different colours, Bd5 on the same colour as c2.
    const struct {
        const char* fen;
        int egDiff;
    } cases[] = {
        {"4k3/8/3b4/8/8/8/2B1P3/4K3 w - - 0 1", -19},   // -55 x 36 / 100, toward zero
        {"4k3/8/8/3b4/8/8/2B1P3/4K3 w - - 0 1", -55},   // same colour
        {"4k3/8/3b4/8/8/8/2BNP3/4K3 w - - 0 1", -55},   // a knight as well
        {"4k3/8/3bb3/8/8/8/2B1P3/4K3 w - - 0 1", -55},  // two bishops
    };
    for (const auto& c : cases) EXPECT_EQ(adjusted(c.fen, 0, 55, true), c.egDiff) << c.fen;
    g_config.scale_factor_enabled = 0;
    EXPECT_EQ(adjusted(cases[0].fen, 0, 55, true), -55);
}

TEST_F(Initiative, ComesBeforeScaling) {
    EXPECT_EQ(adjusted("4k3/p7/3b4/8/8/8/2B4P/4K3 w - - 0 1", 50, 0, true), 29);  // (50 + 33) x 36 / 100
}

// Switching a term off takes exactly its own contribution out of evaluate(); at phase 24 the
// score is the middlegame difference alone.
class ThreatsInEvaluate : public ConfigRestoringTest {
protected:
    static const std::vector<std::string>& full_phase_positions() {
        static const std::vector<std::string> fens = [] {
            std::vector<std::string> all = termtest::fens_of("openings.epd");
            const std::vector<std::string> sts = termtest::fens_of("sts/STS1-15.epd");
            all.insert(all.end(), sts.begin(), sts.end());
            std::vector<std::string> kept;
            for (const std::string& fen : all) {
                Board b;
                b.set_fen(fen);
                if (compute_phase(b) == MAX_PHASE) kept.push_back(fen);
            }
            return kept;
        }();
        return fens;
    }

    static int signed_mg(const Board& b, const Added& a) {
        const int diff = a.mg[WHITE] - a.mg[BLACK];
        return b.sideToMove == WHITE ? diff : -diff;
    }

    template <class Term>
    void check_switch(std::int32_t EngineConfig::*flag, Term term) {
        ASSERT_GT(full_phase_positions().size(), 500u);
        int nonZero = 0;
        for (const std::string& fen : full_phase_positions()) {
            Board b;
            b.set_fen(fen);
            const int want = signed_mg(b, added_by(b, term));
            const int on = full_eval(b);
            const std::int32_t saved = g_config.*flag;
            g_config.*flag = 0;
            const int off = full_eval(b);
            g_config.*flag = saved;
            EXPECT_EQ(on - off, want) << fen;
            if (want != 0) ++nonZero;
        }
        EXPECT_GT(nonZero, 50);
    }
};

TEST_F(ThreatsInEvaluate, ThreatsSwitch) { check_switch(&EngineConfig::threats_enabled, term_threats); }

TEST_F(ThreatsInEvaluate, HangingPieceVariant) {
    g_config.threat_see_enabled = 0;
    check_switch(&EngineConfig::threats_enabled, term_threats);
}

TEST_F(ThreatsInEvaluate, PinsSwitch) { check_switch(&EngineConfig::pins_enabled, term_pins); }

TEST_F(ThreatsInEvaluate, ExtendedThreatsSwitch) {
    check_switch(&EngineConfig::threats_extended_enabled, term_threats_extended);
}

TEST_F(ThreatsInEvaluate, SpaceSwitch) { check_switch(&EngineConfig::space_enabled, term_space); }

// At phase 0 the score is the endgame difference alone: the initiative moves it 33 away from 0.
TEST_F(ThreatsInEvaluate, InitiativeSwitch) {
    const struct {
        const char* fen;
        bool bothWings;
    } cases[] = {
        {"4k3/p7/8/8/8/8/6PP/4K3 w - - 0 1", true},
        {"4k3/p7/8/8/8/8/6PP/4K3 b - - 0 1", true},
        {"4k3/pp6/8/8/8/8/7P/4K3 w - - 0 1", true},
        {"4k3/6pp/8/8/8/8/7P/4K3 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        Board b;
        b.set_fen(c.fen);
        ASSERT_EQ(compute_phase(b), 0);
        const int on = full_eval(b);
        g_config.initiative_enabled = 0;
        const int off = full_eval(b);
        g_config.initiative_enabled = 1;
        ASSERT_NE(off, 0) << c.fen;
        EXPECT_EQ(on - off, c.bothWings ? (off > 0 ? 33 : -33) : 0) << c.fen;
    }
}

// With bishops on the board the blend mixes in the middlegame, so only the direction is exact.
TEST_F(ThreatsInEvaluate, ScaleFactorSwitchPullsTowardDraw) {
    Board b;
    b.set_fen("4k3/8/3b4/8/8/8/2B1PP2/4K3 w - - 0 1");
    const int on = full_eval(b);
    g_config.scale_factor_enabled = 0;
    const int off = full_eval(b);
    EXPECT_GT(off, 0);
    EXPECT_LT(on, off);
    g_config.opposite_bishop_scale_pct = 100;
    g_config.scale_factor_enabled = 1;
    EXPECT_EQ(full_eval(b), off);
}

TEST_F(ThreatsInEvaluate, PositionsThatSetFenAcceptsDoNotBreakTheTerms) {
    const char* fens[] = {
        "8/8/8/8/8/8/8/8 w - - 0 1",
        "8/8/8/3n4/8/8/5PPP/R3K3 w - - 0 1",
        "QQQQQQQQ/QQ6/8/8/8/8/8/k6K w - - 0 1",
        "PPPPPPPP/8/8/4k3/8/8/8/pppp1K1p b - - 0 1",
        "7k/8/5N2/8/8/K7/NNNNNNNN/NNNNNNNN w - - 0 1",
        "qqqqqqqq/qq6/8/8/8/8/8/K6k b - - 0 1",
    };
    for (const char* fen : fens) {
        for (int see = 0; see <= 1; ++see) {
            g_config.threat_see_enabled = see;
            Board b;
            b.set_fen(fen);
            EvalState st = termtest::state_for(b);
            term_threats(b, st);
            term_pins(b, st);
            term_threats_extended(b, st);
            term_space(b, st);
            int egDiff = st.egScore[WHITE] - st.egScore[BLACK];
            term_initiative(b, egDiff);
            term_scale_factor(b, st, egDiff);
            const int score = full_eval(b);
            EXPECT_LE(score, EVAL_LIMIT) << fen;
            EXPECT_GE(score, -EVAL_LIMIT) << fen;
        }
    }
}

}  // namespace
}  // namespace quarvel
