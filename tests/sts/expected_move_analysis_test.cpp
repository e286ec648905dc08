#include <gtest/gtest.h>

#include "search/search_control.h"
#include "search/tt.h"
#include "sts/expected_move_analysis.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

constexpr const char* MATE_IN_ONE = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";

TEST(EvaluateSpecificRootMove, ScoresTheMoveAndRestoresTheBoard) {
    tt_clear();
    Board b = test::board_from(MATE_IN_ONE);
    const Move mate = test::uci_move(b, "a1a8");
    // The check extends the reply search, which finds black mated one ply from the root.
    EXPECT_EQ(evaluate_specific_root_move(b, mate, 1), SCORE_MATE - 1);
    EXPECT_EQ(b.ply, 0);
    EXPECT_EQ(b.to_fen(), MATE_IN_ONE);
    const Move quiet = test::uci_move(b, "g1f2");
    EXPECT_LT(evaluate_specific_root_move(b, quiet, 2), MATE_BOUND);
    EXPECT_EQ(evaluate_specific_root_move(b, quiet, 0), 0);
    EXPECT_EQ(evaluate_specific_root_move(b, MOVE_NONE, 3), 0);
    EXPECT_EQ(b.to_fen(), MATE_IN_ONE);
}

TEST(AnalyseExpectedMove, RanksEvenAfterACutOffSearch) {
    tt_clear();
    Board b = test::board_from(MATE_IN_ONE);
    const Move quiet = test::uci_move(b, "g1f2");
    // As if the search had just been stopped or had run out of time.
    g_abort = true;
    g_stopRequested.store(true);
    StsOutcome outcome;
    analyse_expected_move(b, quiet, 2, outcome);
    EXPECT_FALSE(g_abort);
    EXPECT_FALSE(g_stopRequested.load());
    EXPECT_TRUE(outcome.expectedAnalyzed);
    EXPECT_GE(outcome.expectedRank, 2);  // the mate ranks first
    EXPECT_EQ(outcome.expectedEvalCp, evaluate_specific_root_move(b, quiet, 2));
    EXPECT_EQ(b.to_fen(), MATE_IN_ONE);
}

TEST(AnalyseExpectedMove, NoCompletedIterationRanksAtDepthZeroWithoutScore) {
    tt_clear();
    Board b = test::board_from(MATE_IN_ONE);
    StsOutcome outcome;
    analyse_expected_move(b, test::uci_move(b, "g1f2"), 0, outcome);
    EXPECT_TRUE(outcome.expectedAnalyzed);
    EXPECT_GE(outcome.expectedRank, 1);
    EXPECT_EQ(outcome.expectedEvalCp, 0);
}

}  // namespace
}  // namespace quarvel
