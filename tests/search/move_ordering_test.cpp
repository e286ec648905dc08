#include "search/move_ordering.h"

#include <gtest/gtest.h>

#include <memory>

#include "search/search_context.h"
#include "search_test_support.h"

namespace quarvel {
namespace {

// seeValue of a move that score_moves must leave alone.
constexpr int UNTOUCHED = 777;

class MoveOrdering : public ::testing::Test {
protected:
    MoveOrdering() : context_(std::make_unique<SearchContext>()) { reset_context(*context_); }

    // Scores the legal moves of fen and returns the one with this UCI text.
    ScoredMove scored(const std::string& fen, const std::string& uci, int ply = 1, Move ttMove = MOVE_NONE,
                      const std::string& prev = "") {
        board_.set_fen(fen);
        for (auto& m : moves_) m = ScoredMove{MOVE_NONE, 0, UNTOUCHED};
        count_ = generate_legal(board_, moves_);
        const Move prevMove = prev.empty() ? MOVE_NONE : make_move(string_to_square(prev.substr(0, 2)),
                                                                   string_to_square(prev.substr(2, 2)));
        score_moves(board_, moves_, count_, *context_, ply, ttMove, prevMove);
        for (int i = 0; i < count_; ++i)
            if (move_to_uci(moves_[i].move) == uci) return moves_[i];
        ADD_FAILURE() << "no move " << uci << " in " << fen;
        return {};
    }

    Move move_of(const std::string& fen, const std::string& uci) {
        board_.set_fen(fen);
        return test::uci_move(board_, uci);
    }

    test::ConfigGuard guard_;
    std::unique_ptr<SearchContext> context_;
    Board board_;
    ScoredMove moves_[MAX_MOVES];
    int count_ = 0;
};

// A bishop takes a pawn-defended knight: the exchange value is knight minus bishop.
constexpr const char* BISHOP_TAKES_KNIGHT = "4k3/8/2p5/3n4/8/8/6B1/4K3 w - - 0 1";
// A queen takes a pawn-defended rook: rook minus queen.
constexpr const char* QUEEN_TAKES_ROOK = "4k3/8/2p5/3r4/8/8/6Q1/4K3 w - - 0 1";

TEST_F(MoveOrdering, CaptureMarginsAreTieredByTheCapturedValue) {
    struct Case {
        const char* fen;
        int* value;
        int setting;
        int see;
        bool good;
    };
    const Case cases[] = {
        {BISHOP_TAKES_KNIGHT, &g_config.material_bishop, 351, -15, true},
        {BISHOP_TAKES_KNIGHT, &g_config.material_bishop, 352, -16, false},
        {QUEEN_TAKES_ROOK, &g_config.material_queen, 533, -30, true},
        {QUEEN_TAKES_ROOK, &g_config.material_queen, 534, -31, false},
    };
    for (const Case& c : cases) {
        test::ConfigGuard local;
        *c.value = c.setting;
        const ScoredMove m = scored(c.fen, "g2d5");
        EXPECT_EQ(m.seeValue, c.see) << c.fen;
        EXPECT_EQ(m.score, c.see + (c.good ? GOOD_CAPTURE_OFFSET : BAD_CAPTURE_OFFSET)) << c.fen << " " << c.setting;
    }
    g_config.capture_margin_tiered_enabled = 0;
    g_config.material_bishop = 351;
    EXPECT_EQ(scored(BISHOP_TAKES_KNIGHT, "g2d5").score, -15 + BAD_CAPTURE_OFFSET);
}

TEST_F(MoveOrdering, TableMoveScoresAloneAndKeepsSeeOnlyForCaptures) {
    const char* fen = "4k3/8/2p5/3n4/8/8/6B1/4K3 w - - 0 1";
    const Move quiet = move_of(fen, "g2f3");
    context_->killers[1][0] = quiet;
    const ScoredMove q = scored(fen, "g2f3", 1, quiet);
    EXPECT_EQ(q.score, TT_MOVE_SCORE);
    EXPECT_EQ(q.seeValue, UNTOUCHED);

    const Move capture = move_of(fen, "g2d5");
    context_->captureHistory[W_BISHOP][35][KNIGHT] = 5000;
    const ScoredMove c = scored(fen, "g2d5", 1, capture);
    EXPECT_EQ(c.score, TT_MOVE_SCORE);
    EXPECT_EQ(c.seeValue, 336 - 310);
    EXPECT_EQ(moves_[0].move, capture);
}

TEST_F(MoveOrdering, EnPassantUsesThePawnValueAndColumn) {
    const char* fen = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
    context_->captureHistory[W_PAWN][43][PAWN] = 1234;
    const ScoredMove m = scored(fen, "e5d6");
    EXPECT_EQ(m.seeValue, 100);
    EXPECT_EQ(m.score, 100 + GOOD_CAPTURE_OFFSET + 1234);
}

TEST_F(MoveOrdering, RecaptureBonusNeedsCaptureHistoryAndAnOpeningBehind) {
    // Both sides keep all their pieces at home: still the opening.
    const char* opening = "rnbqkb1r/pppp1ppp/8/4p3/3Pn3/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1";
    const int see = scored(opening, "d4e5", 1, MOVE_NONE).seeValue;
    EXPECT_EQ(scored(opening, "d4e5", 1, MOVE_NONE, "f6e5").score, see + GOOD_CAPTURE_OFFSET);
    // Past the opening (White has fewer than six pieces) the recapture earns its bonus...
    const char* later = "4k3/8/8/4p3/3P4/8/8/4K3 w - - 0 1";
    EXPECT_EQ(scored(later, "d4e5", 1, MOVE_NONE, "f6e5").score, 100 + GOOD_CAPTURE_OFFSET + 50000);
    // ...not a capture elsewhere, nor at the root, nor with capture history off.
    EXPECT_EQ(scored(later, "d4e5", 1, MOVE_NONE, "f6f5").score, 100 + GOOD_CAPTURE_OFFSET);
    EXPECT_EQ(scored(later, "d4e5", 0).score, 100 + GOOD_CAPTURE_OFFSET);
    g_config.capture_history_enabled = 0;
    EXPECT_EQ(scored(later, "d4e5", 1, MOVE_NONE, "f6e5").score, 100 + GOOD_CAPTURE_OFFSET);
}

TEST_F(MoveOrdering, KillersCounterMoveAndHistoryForQuietMoves) {
    const char* fen = "4k3/8/8/8/8/8/3P4/R3K3 w - - 0 1";
    const Move a2 = move_of(fen, "a1a2");
    const Move a3 = move_of(fen, "a1a3");
    const Move a4 = move_of(fen, "a1a4");
    context_->killers[5][0] = a2;
    context_->killers[5][1] = a3;
    context_->killers[245][0] = a2;
    context_->counterMoves[B_KING][52] = a4;  // the king that went to e7
    context_->history[WHITE][0][8] = 444;
    EXPECT_EQ(scored(fen, "a1a2", 5).score, KILLER1_SCORE);
    EXPECT_EQ(scored(fen, "a1a3", 5).score, KILLER2_SCORE);
    EXPECT_EQ(scored(fen, "a1a2", 245).score, KILLER1_SCORE);
    // Beyond the killer rows a killer is a plain quiet move; the counter-move still counts.
    EXPECT_EQ(scored(fen, "a1a2", 246).score, 444);
    const char* afterKingMove = "8/4k3/8/8/8/8/3P4/R3K3 w - - 0 1";
    EXPECT_EQ(scored(afterKingMove, "a1a4", 246, MOVE_NONE, "e8e7").score, 850000);
    EXPECT_EQ(scored(afterKingMove, "a1a4", 0).score, 0);
    g_config.countermove_enabled = 0;
    EXPECT_EQ(scored(afterKingMove, "a1a4", 246, MOVE_NONE, "e8e7").score, 0);
}

TEST_F(MoveOrdering, DefaultKingThreatBonusOnlyAgainstABareKing) {
    const char* bare = "4k3/7p/8/8/8/8/8/2R3K1 w - - 0 1";
    EXPECT_EQ(scored(bare, "c1e1").score, 30000);
    EXPECT_EQ(scored(bare, "c1c2").score, 0);
    const char* guarded = "1n2k3/7p/8/8/8/8/8/2R3K1 w - - 0 1";
    EXPECT_EQ(scored(guarded, "c1e1").score, 0);
    // Two minor pieces instead of a heavy one earn the light bonus; one does not.
    EXPECT_EQ(scored("4k3/7p/8/8/8/8/2B5/1N4K1 w - - 0 1", "c2a4").score, 10000);
    EXPECT_EQ(scored("4k3/7p/8/8/8/8/2B5/6K1 w - - 0 1", "c2a4").score, 0);
    g_config.king_threat_bonus_enabled = 12;
    EXPECT_EQ(scored(bare, "c1e1").score, 0);
    g_config.king_threat_bonus_enabled = 0;
    EXPECT_EQ(scored(bare, "c1e1").score, 0);
}

TEST_F(MoveOrdering, ZoneBonusHalvesTowardZero) {
    g_config.king_threat_bonus_enabled = 4;
    g_config.king_threat_bonus_score = -3;
    // Bishops only: symmetric and balanced; the bishop lands eyeing e7 and f8 next to the king.
    EXPECT_EQ(scored("2b1k3/8/8/8/8/8/8/2B3K1 w - - 0 1", "c1a3").score, -1);
}

TEST_F(MoveOrdering, ThreatTestJudgesTheBoardBeforeTheMove) {
    struct Case {
        const char* fen;
        const char* move;
        bool kingOnly;
        bool expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/4R3/8/8/K7 w - - 0 1", "e4e2", true, false},  // e4 itself still blocks
        {"4k3/8/8/8/4R3/8/8/K7 w - - 0 1", "e4a4", true, false},
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true, false},  // castling never counts
        {"8/8/8/8/8/8/3k4/K7 w - - 0 1", "a1b1", false, false},     // nor king moves
        // A promotion is judged as a pawn on the last rank, which attacks nothing further.
        {"2k5/1P6/8/8/8/8/8/K7 w - - 0 1", "b7b8q", false, false},
        {"4k3/8/2P5/8/8/8/8/K7 w - - 0 1", "c6c7", false, true},  // d8 is next to the king
        {"4k3/8/2P5/8/8/8/8/K7 w - - 0 1", "c6c7", true, false},
        {"4k3/8/8/8/8/5N2/8/K7 w - - 0 1", "f3e5", false, true},
        {"4k3/8/8/8/8/5N2/8/K7 w - - 0 1", "f3e5", true, false},
        {"4k3/8/8/8/8/5N2/8/K7 w - - 0 1", "f3d4", false, false},
        {"4k3/8/8/8/8/8/8/K5B1 w - - 0 1", "g1a7", false, false},
        {"4k3/8/8/8/8/8/8/K5Q1 w - - 0 1", "g1g6", true, true},
    };
    for (const Case& c : cases) {
        board_.set_fen(c.fen);
        const Move m = test::uci_move(board_, c.move);
        ASSERT_NE(m, MOVE_NONE) << c.fen << " " << c.move;
        EXPECT_EQ(move_threatens_king(board_, m, WHITE, c.kingOnly), c.expected) << c.fen << " " << c.move;
    }
    board_.set_fen("8/8/8/8/4R3/8/8/K7 w - - 0 1");  // no enemy king at all
    EXPECT_FALSE(move_threatens_king(board_, test::uci_move(board_, "e4e5"), WHITE, false));
}

TEST_F(MoveOrdering, ShortListsKeepGenerationOrderAmongEqualScores) {
    board_.set_fen("1n2k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    ScoredMove original[MAX_MOVES] = {};
    const int n = generate_legal(board_, original);
    ASSERT_LE(n, 16);
    ScoredMove sorted[MAX_MOVES];
    std::copy(original, original + n, sorted);
    score_moves(board_, sorted, n, *context_, 1, MOVE_NONE, MOVE_NONE);
    for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[i].move, original[i].move) << i;

    ScoredMove untouched[2] = {{MOVE_NONE, 5, 6}, {MOVE_NONE, 7, 8}};
    score_moves(board_, untouched, 0, *context_, 1, MOVE_NONE, MOVE_NONE);
    EXPECT_EQ(untouched[0].score, 5);
    EXPECT_EQ(untouched[1].seeValue, 8);
}

TEST_F(MoveOrdering, LongListsEndSortedHighestFirst) {
    scored("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "e2a6");
    ASSERT_GT(count_, 16);
    for (int i = 1; i < count_; ++i) EXPECT_GE(moves_[i - 1].score, moves_[i].score) << i;
}

TEST(PositionPredicates, OpeningSymmetryAndBalance) {
    Board b = test::board_from(START_FEN);
    EXPECT_FALSE(is_past_opening(b));
    EXPECT_TRUE(heavy_pieces_symmetric(b));
    EXPECT_EQ(material_balance(b), 0);
    // All pieces kept: the opening lasts while either side has three at home.
    b.set_fen("r2qk2r/pppppppp/1nb2bn1/8/8/1NB2BN1/PPPPPPPP/R2QK2R w - - 0 1");
    EXPECT_FALSE(is_past_opening(b));
    b.set_fen("r2qk2r/pppppppp/1nb2bn1/8/8/1NB2BNR/PPPPPPPP/R2QK3 w - - 0 1");
    EXPECT_FALSE(is_past_opening(b));
    b.set_fen("r2qk3/pppppppp/1nb2bnr/8/8/1NB2BNR/PPPPPPPP/R2QK3 w - - 0 1");
    EXPECT_TRUE(is_past_opening(b));
    b.set_fen("r3k3/pppppppp/1nb2bn1/8/8/8/PPPPPPPP/RN1QKBNR w - - 0 1");
    EXPECT_TRUE(is_past_opening(b));  // Black has only five pieces
    b.set_fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_FALSE(heavy_pieces_symmetric(b));
    EXPECT_EQ(material_balance(b), 503);
    b.set_fen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(heavy_pieces_symmetric(b));
}

}  // namespace
}  // namespace quarvel
