/*
 * Searches every legal root move once at one depth and window, and returns the best move, score,
 * node count and principal variation. A tablebase probe may answer outright, unless per-move
 * scores are being collected. Otherwise the moves are ordered with the table move first, and each
 * is searched by negamax with a window narrowed by the running alpha. The result goes into the
 * transposition table. An abort returns the best found so far without storing.
 */
#include "search/root_search.h"

#include "board/movegen.h"
#include "search/move_facts.h"
#include "search/move_ordering.h"
#include "search/negamax.h"
#include "search/node_limits.h"
#include "search/search_context.h"
#include "search/search_control.h"
#include "search/tt.h"
#include "tablebase/tb_probe.h"

namespace quarvel {

namespace {

// The principal variation is row 0 of the context's lines.
SearchResult finish(int depth, Move bestMove, int best, std::uint64_t nodes, const SearchContext& context) {
    SearchResult r;
    r.bestMove = bestMove;
    r.score = best;
    r.nodes = nodes;
    r.depth = depth;
    r.pv.assign(context.pv[0], context.pv[0] + context.pvLength[0]);
    return r;
}

}  // namespace

SearchResult search_root(Board& board, int depth, int alpha, int beta, RootScores* rootScores) {
    SearchResult result;
    result.depth = depth;
    // No move can be generated past the end of the board's history.
    if (game_history_full(board)) return result;
    if (rootScores == nullptr && syzygy_root_probe(board, result)) {
        result.depth = depth;
        return result;
    }

    ScoredMove moves[MAX_MOVES] = {};
    const int count = generate_legal(board, moves);
    if (count == 0) {
        // No legal move: mated at ply 0, or stalemate.
        result.score = board.checkers() ? -SCORE_MATE : 0;
        return result;
    }

    SearchContext context;
    reset_context(context);
    const std::uint64_t key = board.keys[board.ply].key;
    const TTEntry* slot = g_tt.probe(key);
    score_moves(board, moves, count, context, 0, slot ? slot->move : MOVE_NONE, MOVE_NONE);

    std::uint64_t nodes = 0;
    int best = -SCORE_INFINITE;
    Move bestMove = MOVE_NONE;
    int a = alpha;
    // Stops as soon as alpha reaches beta.
    for (int i = 0; i < count && a < beta; ++i) {
        const Move m = moves[i].move;
        const bool badCapture = is_capture(board, m) && moves[i].seeValue < 0;
        board.do_move(m);
        // A checking move gets a one-ply extension unless it is a losing capture; the extension is
        // also passed down as the running count.
        const int e = in_single_check(board) && !badCapture ? 1 : 0;
        const int v = -negamax(board, depth - 1 + e, -beta, -a, 1, nodes, context, e, MOVE_NONE, false, m);
        board.undo_move();
        // On abort the table is left untouched.
        if (g_abort) return finish(depth, bestMove, best, nodes, context);
        if (rootScores) rootScores->emplace_back(m, v);
        if (v > best) {
            best = v;
            bestMove = m;
            // The child's line is appended only when ply 1 recorded one.
            record_pv(context, 0, m, context.pvLength[1] > 0);
        }
        if (v > a) a = v;
    }

    const Bound bound = best <= alpha ? BOUND_UPPER : best >= beta ? BOUND_LOWER : BOUND_EXACT;
    // No score_to_tt here: at ply 0 it would leave the score unchanged.
    g_tt.store(key, best, depth, bound, bestMove);
    return finish(depth, bestMove, best, nodes, context);
}

}  // namespace quarvel
