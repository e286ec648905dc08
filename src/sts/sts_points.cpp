/*
 * Scores the played move of one test position: c0 points when the position has a c0 list,
 * otherwise full points for any bm move and none for other moves.
 */
#include "sts/sts_points.h"

#include <algorithm>

#include "sts/san.h"

namespace quarvel {

namespace {

// The maximum covers the entries up to the matching one, all of them without a match.
void award_c0_points(Board& board, const std::vector<StsC0Entry>& c0, Move played, StsOutcome& outcome) {
    std::int32_t maximum = 0;
    outcome.score = 0;
    for (const StsC0Entry& entry : c0) {
        // The maximum is updated before the match test, so it includes the matching entry but no
        // entry after it. With c0 "a=10, b=5, c=3" and b played, the score is 5 and the maximum
        // 10.
        maximum = std::max(maximum, entry.points);
        const Move move = san_to_move(board, entry.san);
        if (move != MOVE_NONE && move == played) {
            outcome.score = entry.points;
            break;
        }
    }
    // When every counted entry is worth less than 1 point, the maximum falls back to the full 10.
    outcome.scoreMax = maximum < 1 ? STS_FULL_POINTS : maximum;
}

}  // namespace

void award_points(Board& board, const StsPosition& position, const std::vector<Move>& expectedMoves, Move played,
                  StsOutcome& outcome) {
    if (!position.c0.empty()) {
        award_c0_points(board, position.c0, played, outcome);
        return;
    }
    const bool expected = std::find(expectedMoves.begin(), expectedMoves.end(), played) != expectedMoves.end();
    outcome.score = expected ? STS_FULL_POINTS : 0;
    outcome.scoreMax = STS_FULL_POINTS;
}

}  // namespace quarvel
