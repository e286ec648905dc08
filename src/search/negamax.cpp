/*
 * Searches one node below the root. It makes the draw and leaf checks, tries a transposition-table
 * cutoff and takes the static evaluation, then tries razoring, reverse futility and null-move
 * pruning. Only then does it generate and score the moves and hand them to search_moves through a
 * NodeFrame. Each ply's static evaluation is kept in the SearchContext, so improving_at can
 * compare it with the same side two or four plies earlier. On a normal return the result is stored
 * in the global table; on abort the node returns 0 and stores nothing of its own.
 */
#include "search/negamax.h"

#include "board/movegen.h"
#include "config/engine_config.h"
#include "eval/evaluate.h"
#include "search/move_ordering.h"
#include "search/node.h"
#include "search/node_limits.h"
#include "search/pruning.h"
#include "search/quiescence.h"
#include "search/reductions.h"
#include "search/search_control.h"
#include "search/tt.h"

namespace quarvel {

namespace {

// Compares with the same side two plies back; if that ply was in check (EVAL_NONE), it compares
// with four plies back, and with no earlier evaluation it counts as improving. E.g. e=30 at ply 5,
// ply 3 in check and ply 1 at 40 gives false.
bool improving_at(const SearchContext& context, int ply, int e) {
    if (ply < 2) return true;
    const int two = context.staticEval[ply - 2];
    if (two != EVAL_NONE) return e >= two;
    if (ply < 4) return true;
    const int four = context.staticEval[ply - 4];
    return four == EVAL_NONE || e >= four;
}

// The null-move test requires this, so a side with only king and pawns never passes.
bool has_piece_besides_pawns(const Board& board) {
    const Color us = board.sideToMove;
    return (board.pieces[us][KNIGHT] | board.pieces[us][BISHOP] | board.pieces[us][ROOK] | board.pieces[us][QUEEN]) !=
           0;
}

// Kept apart from the check test because in check a clock of 100 only counts as a draw after
// generation has ruled out mate.
bool is_draw_out_of_check(const Board& board) {
    return board.states[board.ply].halfmoveClock >= 100 || board.is_insufficient_material();
}

// Judged against the window the node was entered with, not the alpha raised in the loop: best 50
// with alpha0 50 gives an upper bound.
Bound bound_of(int best, int alpha0, int beta) {
    if (best <= alpha0) return BOUND_UPPER;
    if (best >= beta) return BOUND_LOWER;
    return BOUND_EXACT;
}

// A verification search stored a bound computed without the best move; an aborted
// node must not leave it behind for the next search.
void drop_verification_entry(std::uint64_t key) {
    // Clears the slot only while it still holds this key, so an entry another position stored
    // since is kept.
    TTEntry& slot = g_tt.entries[key & g_tt.mask];
    if (slot.key == key) slot = TTEntry{};
}

}  // namespace

int negamax(Board& board, int depth, int alpha, int beta, int ply, std::uint64_t& nodes, SearchContext& context,
            int extensions, Move excludedMove, bool afterNull, Move prevMove) {
    ++nodes;
    if (poll_abort(nodes)) return 0;
    // Beyond the per-ply tables, or at the end of the board's history, a node is a leaf.
    if (ply >= MAX_PLY) return leaf_score(board);
    // Cleared before the early returns below, so a parent sees an empty line from a node that
    // stops here.
    context.pvLength[ply] = 0;
    if (at_game_length_limit(board)) return leaf_score(board);

    const bool inCheck = board.checkers() != 0;
    if (board.is_repetition()) return 0;
    if (!inCheck && is_draw_out_of_check(board)) return 0;
    if (depth < 1) return quiescence(board, alpha, beta, ply, nodes);

    const EngineConfig& c = g_config;
    const bool pruning = g_pruningEnabled;
    const std::uint64_t key = board.keys[board.ply].key;
    const TTEntry* slot = g_tt.probe(key);
    const TTEntry entry = slot ? *slot : TTEntry{};
    const Move ttMove = entry.move;
    // No table cutoff in a verification search (excludedMove set), since a stored result may rest
    // on the excluded move. The depth test uses the requested depth, not the reduced one.
    if (slot && entry.depth >= depth && excludedMove == MOVE_NONE) {
        const int score = score_from_tt(entry.score, ply);
        if (entry.bound == BOUND_EXACT || (entry.bound == BOUND_LOWER && score >= beta) ||
            (entry.bound == BOUND_UPPER && score <= alpha))
            return score;
    }

    int d = depth;
    // Without a table move the node searches one ply shallower, and d is what the pruning tests
    // and the store use from here on.
    if (pruning && c.iir_enabled != 0 && ttMove == MOVE_NONE && d >= c.iir_min_depth) --d;

    int e = 0;
    bool improving = false;
    if (inCheck) {
        context.staticEval[ply] = EVAL_NONE;
    } else {
        // With pruning off, the evaluation always gets the full window.
        e = pruning ? evaluate(board, alpha, beta) : evaluate(board, -SCORE_INFINITE, SCORE_INFINITE);
        context.staticEval[ply] = e;
        improving = improving_at(context, ply, e);
    }

    if (pruning && !inCheck) {
        // Returns the quiescence score only when it confirms the fail-low; otherwise the full
        // search goes on.
        if (c.razor_enabled != 0 && d <= c.razor_max_depth && razor_applies(e, d, alpha)) {
            const int q = quiescence(board, alpha, beta, ply, nodes);
            if (g_abort) return 0;
            if (q < alpha) return q;
        }
        // Skipped when beta is a mate score, where a static margin means nothing.
        if (c.rfp_enabled != 0 && d <= c.rfp_max_depth && beta >= -MATE_BOUND && beta <= MATE_BOUND) {
            const int v = e - reverse_futility_margin(d, improving);
            if (v >= beta) return v;
        }
        // Tried only in zero-window nodes while PV protection is on, never right after another
        // null move, and at depth d-1-r with a null window at beta. E.g. d=6 with r=3 searches
        // depth 2.
        if (c.null_move_enabled != 0 && (c.pv_node_protection_enabled == 0 || beta - alpha <= 1) && d > 2 &&
            !afterNull && (c.null_move_eval_filter_enabled == 0 || e >= beta) && has_piece_besides_pawns(board)) {
            const int r = null_move_reduction(d);
            board.do_null_move();
            const int v = -negamax(board, d - 1 - r, -beta, -beta + 1, ply + 1, nodes, context, extensions,
                                   MOVE_NONE, true, MOVE_NONE);
            board.undo_null_move();
            if (g_abort) return 0;
            if (v >= beta) return v;
        }
    }

    // Not zeroed: scoring writes every score and every capture's exchange value, the only fields read.
    ScoredMove moves[MAX_MOVES];
    const int count = generate_legal(board, moves);
    // A mate is scored ply - SCORE_MATE, so a mate found nearer the root scores lower for the
    // mated side; no moves out of check is stalemate, 0.
    if (count == 0) return inCheck ? ply - SCORE_MATE : 0;
    if (is_draw_out_of_check(board)) return 0;  // only in check gets here
    score_moves(board, moves, count, context, ply, ttMove, prevMove);

    NodeFrame node{board, d, alpha, beta, ply, nodes, context, extensions, excludedMove, prevMove, inCheck, e, ttMove,
                   slot != nullptr, entry, moves, count};
    const LoopResult r = search_moves(node);
    if (r.aborted) {
        // A verification bound stored in this node's slot would otherwise outlive the aborted
        // search.
        if (r.verificationStored) drop_verification_entry(key);
        return 0;
    }
    // Stored at the reduced depth d, with the mate distance rebased to this node.
    g_tt.store(key, score_to_tt(r.best, ply), d, bound_of(r.best, alpha, beta), r.bestMove);
    return r.best;
}

}  // namespace quarvel
