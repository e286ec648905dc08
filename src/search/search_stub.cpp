// Placeholder search so the front ends link; replaced by the real search.
#include <cstring>

#include "board/movegen.h"
#include "search/iterative_deepening.h"
#include "search/move_ordering.h"
#include "search/negamax.h"
#include "search/quiescence.h"
#include "search/root_search.h"

namespace quarvel {

// Zeroes the context, then sets each static-evaluation slot to EVAL_NONE.
void reset_context(SearchContext& context) {
    std::memset(&context, 0, sizeof context);
    for (auto& e : context.staticEval) e = EVAL_NONE;
}

// Counts the node and scores it 0 without searching.
int negamax(Board&, int, int, int, int, std::uint64_t& nodes, SearchContext&, int, Move, bool, Move) {
    ++nodes;
    return 0;
}

int quiescence(Board&, int, int, int, std::uint64_t& nodes) {
    ++nodes;
    return 0;
}

// Returns the first generated move with score 0 and a one-move line, appending every legal move
// with score 0 when rootScores is given; with no legal move, the default result at the given
// depth.
SearchResult search_root(Board& board, int depth, int, int, RootScores* rootScores) {
    ScoredMove list[MAX_MOVES] = {};
    const int count = generate_legal(board, list);
    SearchResult r;
    r.depth = depth;
    if (count == 0) return r;
    r.bestMove = list[0].move;
    r.pv.push_back(list[0].move);
    if (rootScores)
        for (int i = 0; i < count; ++i) rootScores->emplace_back(list[i].move, 0);
    return r;
}

// The budget is MIN_MOVE_TIME_MS whatever the clock.
std::int64_t allocate_time(const Board&, const SearchLimits&) { return MIN_MOVE_TIME_MS; }

SearchResult iterative_deepening(Board& board, const SearchLimits& limits, const ProgressCallback& callback) {
    // One full-window root search at limits.depth, or at depth 1 when that is below 1; the
    // callback fires only when a move was found.
    SearchResult r = search_root(board, limits.depth < 1 ? 1 : limits.depth, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
    if (callback && r.bestMove != MOVE_NONE) callback(r);
    return r;
}

}  // namespace quarvel
