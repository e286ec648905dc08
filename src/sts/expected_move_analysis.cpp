#include "sts/expected_move_analysis.h"

#include <algorithm>
#include <memory>

#include "search/negamax.h"
#include "search/root_search.h"
#include "search/search_context.h"
#include "search/search_control.h"

namespace quarvel {

std::int32_t evaluate_specific_root_move(Board& board, Move move, std::int32_t depth) {
    if (depth <= 0 || move == MOVE_NONE) return 0;
    board.do_move(move);
    const int ext = popcount(board.checkers()) == 1 ? 1 : 0;
    // The context is large; one per call, on the heap rather than the stack.
    const auto context = std::make_unique<SearchContext>();
    reset_context(*context);
    std::uint64_t nodes = 0;
    const int v = -negamax(board, depth - 1 + ext, -SCORE_INFINITE, SCORE_INFINITE, 1, nodes, *context, ext,
                           MOVE_NONE, false, move);
    board.undo_move();
    return v;
}

void analyse_expected_move(Board& board, Move expected, std::int32_t depth, StsOutcome& outcome) {
    // Whatever ended the search must not cut this one short; no deadline is left in force.
    g_stopRequested.store(false);
    g_abort = false;
    RootScores rootScores;
    search_root(board, depth, -SCORE_INFINITE, SCORE_INFINITE, &rootScores);
    std::sort(rootScores.begin(), rootScores.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    const auto found = std::find_if(rootScores.begin(), rootScores.end(),
                                    [expected](const auto& pair) { return pair.first == expected; });
    outcome.expectedRank = found == rootScores.end() ? 0 : static_cast<std::int32_t>(found - rootScores.begin()) + 1;
    outcome.expectedEvalCp = evaluate_specific_root_move(board, expected, depth);
    outcome.expectedAnalyzed = true;
}

}  // namespace quarvel
