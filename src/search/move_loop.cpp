/*
 * Runs the move loop of one search node. For each ordered move it decides on pruning, a singular
 * verification of the table move, a check or singular extension and a late-move reduction. It then
 * takes the child's score from a tablebase probe or from a principal-variation search, tracking
 * best score, best move and alpha. A beta cutoff feeds the killer, history, counter-move and
 * capture-history tables that move ordering reads. search_moves returns at once, marked aborted,
 * when g_abort is set.
 */
#include "config/engine_config.h"
#include "search/move_facts.h"
#include "search/move_ordering.h"
#include "search/negamax.h"
#include "search/node.h"
#include "search/pruning.h"
#include "search/reductions.h"
#include "search/search_control.h"
#include "tablebase/tb_probe.h"

namespace quarvel {

namespace {

// Plies up to which a check may extend, and the most check extensions on one path.
constexpr int CHECK_EXTENSION_MAX_PLY = MAX_PLY - 3;
// node.extensions counts singular extensions as well as check extensions, so both use up this
// budget.
constexpr int CHECK_EXTENSION_MAX_COUNT = 16;

// Sums in long long so that value plus bonus cannot overflow int before the result is clamped to
// plus or minus HISTORY_CAP; an entry already at the cap stays there.
int add_capped(int value, int bonus) {
    const long long v = static_cast<long long>(value) + bonus;
    return v > HISTORY_CAP ? HISTORY_CAP : v < -HISTORY_CAP ? -HISTORY_CAP : static_cast<int>(v);
}

// A quiet move that attacks the enemy king is never pruned when the exemption is on.
bool exempt_from_pruning(const NodeFrame& node, Move m) {
    return g_config.exclude_checks_from_pruning_enabled != 0 &&
           move_threatens_king(node.board, m, node.board.sideToMove, true);
}

// n counts the moves already searched at this node. While alpha is still below -MATE_BOUND, no
// move is late-move pruned.
bool late_move_pruned(const NodeFrame& node, int n, int a, Move m) {
    const EngineConfig& c = g_config;
    return c.late_move_pruning_enabled != 0 && node.d <= c.lmp_max_depth && a >= -MATE_BOUND &&
           n >= late_move_limit(node.d) && !exempt_from_pruning(node, m);
}

// With PV protection on, only null-window nodes (beta - alpha0 <= 1) qualify. A quiet move is
// skipped when the static eval plus the depth's margin cannot exceed the current alpha.
bool futility_pruned(const NodeFrame& node, int a, Move m) {
    const EngineConfig& c = g_config;
    return c.futility_enabled != 0 && (c.pv_node_protection_enabled == 0 || node.beta - node.alpha0 <= 1) &&
           node.d <= c.futility_max_depth && a >= -MATE_BOUND && node.staticEval + futility_margin(node.d) <= a &&
           !exempt_from_pruning(node, m);
}

// Only the table move qualifies, and never inside a verification search (excludedMove set). The
// entry must be exact or a lower bound, at most three plies shallower than d, with a non-mate
// score. At d = 10, an entry of depth 7 qualifies and one of depth 6 does not.
bool singular_candidate(const NodeFrame& node, Move m) {
    const EngineConfig& c = g_config;
    if (c.singular_extensions_enabled == 0 || node.excludedMove != MOVE_NONE || !node.ttHit ||
        node.ttMove == MOVE_NONE || m != node.ttMove)
        return false;
    const TTEntry& e = node.ttEntry;
    if (e.depth < node.d - 3 || (e.bound != BOUND_EXACT && e.bound != BOUND_LOWER) || node.d < c.singular_min_depth)
        return false;
    const int score = score_from_tt(e.score, node.ply);
    return score >= -MATE_BOUND && score <= MATE_BOUND;
}

// Searches the node without m, just below the table's score; m is singular when all else fails low.
bool verify_singular(NodeFrame& node, Move m) {
    const EngineConfig& c = g_config;
    // With a margin of 2 per depth, d = 8 and a table score of 50, sb = 34, so the search asks
    // whether any other move reaches 34.
    const int sb = score_from_tt(node.ttEntry.score, node.ply) - c.singular_margin_per_depth * node.d;
    // Divisors below 2 become 1, so a zero or negative setting cannot divide by zero.
    const int divisor = c.singular_reduction_divisor > 1 ? c.singular_reduction_divisor : 1;
    // A null window just below sb, with m passed as the excluded move, so this node's loop skips
    // it.
    const int v = negamax(node.board, node.d / divisor, sb - 1, sb, node.ply, node.nodes, node.context,
                          node.extensions, m, false, node.prevMove);
    return v < sb;
}

// Whether the verification search left a bound of its own in the node's slot: one that
// pruned early, or went straight to quiescence, stored nothing.
bool slot_rewritten(std::uint64_t key, const TTEntry& before) {
    const TTEntry& now = g_tt.entries[key & g_tt.mask];
    // A match means the slot now holds this key and either held another key before or differs in
    // some field; an untouched entry reads as nothing stored.
    return now.key == key && (before.key != key || now.move != before.move || now.score != before.score ||
                              now.depth != before.depth || now.bound != before.bound);
}

// Only a single check extends; captures that lose material by exchange value do not.
bool check_extends(const NodeFrame& node, bool losingCapture) {
    return node.ply <= CHECK_EXTENSION_MAX_PLY && in_single_check(node.board) && !losingCapture &&
           node.extensions < CHECK_EXTENSION_MAX_COUNT;
}

// The principal-variation scheme: the first move with the full window, the others with a
// null window (reduced first when r >= 1), re-searched when they land inside the window.
int search_child(NodeFrame& node, Move m, int n, int childDepth, int childExtensions, int r, int a) {
    Board& board = node.board;
    const int beta = node.beta;
    const int ply = node.ply + 1;
    // Negates the child's score, passes m as the child's previous move and excludes no move.
    const auto child = [&](int depth, int lo, int hi) {
        return -negamax(board, depth, lo, hi, ply, node.nodes, node.context, childExtensions, MOVE_NONE, false, m);
    };
    if (n == 1) return child(childDepth, -beta, -a);
    if (r >= 1) {
        // A reduced move that fails low is done with.
        const int v = child(childDepth - r > 0 ? childDepth - r : 0, -a - 1, -a);
        // On abort the 0 is a placeholder; search_moves checks g_abort and discards it.
        if (g_abort) return 0;
        if (v <= a) return v;
    }
    const int v = child(childDepth, -a - 1, -a);
    if (g_abort) return 0;
    // Only a null-window score strictly between a and beta needs the full window. A score at or
    // above beta is already a cutoff.
    return a < v && v < beta ? child(childDepth, -beta, -a) : v;
}

void update_on_cutoff(NodeFrame& node, Move m, bool capture, const Move* quietsTried, int quietCount) {
    const EngineConfig& c = g_config;
    const Board& board = node.board;
    SearchContext& ctx = node.context;
    // At depth 6 the cutoff move gains 36, and each other quiet move tried loses 18 when the malus
    // is on.
    const int bonus = node.d * node.d;
    const Square from = move_from(m);
    const Square to = move_to(m);
    if (capture) {
        if (c.capture_history_enabled == 0) return;
        // Indexed by the moving piece, the target square and the captured type, read on the
        // restored board.
        std::int32_t& h = ctx.captureHistory[board.mailbox[from]][to][captured_type(board, m)];
        h = add_capped(h, bonus);
        return;
    }
    const int ply = node.ply;
    const Color us = board.sideToMove;
    // The shift keeps the two killers distinct when the same move cuts off again.
    if (m != ctx.killers[ply][0]) {
        ctx.killers[ply][1] = ctx.killers[ply][0];
        ctx.killers[ply][0] = m;
    }
    ctx.history[us][from][to] = add_capped(ctx.history[us][from][to], bonus);
    if (c.countermove_enabled != 0 && node.prevMove != MOVE_NONE) {
        const Square prevTo = move_to(node.prevMove);
        const Piece p = board.mailbox[prevTo];
        // Keyed by the piece now standing on the previous move's destination.
        if (p != NO_PIECE) ctx.counterMoves[p][prevTo] = m;
    }
    if (c.history_malus_enabled != 0) {
        for (int i = 0; i < quietCount; ++i) {
            const Move q = quietsTried[i];
            // quietsTried already holds the cutoff move itself, which just received the bonus.
            if (q == m) continue;
            std::int32_t& h = ctx.history[us][move_from(q)][move_to(q)];
            h = add_capped(h, -(bonus / 2));
        }
    }
}

}  // namespace

LoopResult search_moves(NodeFrame& node) {
    const EngineConfig& c = g_config;
    Board& board = node.board;
    // The global switch is read once for the whole loop.
    const bool pruning = g_pruningEnabled;
    const bool recordQuiets = c.history_malus_enabled != 0;
    LoopResult result{-SCORE_INFINITE, MOVE_NONE, false, false};
    int a = node.alpha0;
    int n = 0;
    Move quietsTried[MAX_MOVES];
    int quietCount = 0;

    for (int i = 0; i < node.count; ++i) {
        const Move m = node.moves[i].move;
        // Inside a verification search, the move under test is skipped.
        if (node.excludedMove != MOVE_NONE && m == node.excludedMove) continue;
        const bool capture = is_capture(board, m);
        // Late-move and futility pruning skip quiet moves only, never the first one searched.
        if (pruning && !node.inCheck && !capture && n > 0 &&
            (late_move_pruned(node, n, a, m) || futility_pruned(node, a, m)))
            continue;

        bool singular = false;
        if (singular_candidate(node, m)) {
            // The slot is copied before verification so slot_rewritten can tell whether the search
            // wrote to it.
            const std::uint64_t key = board.keys[board.ply].key;
            const TTEntry before = g_tt.entries[key & g_tt.mask];
            singular = verify_singular(node, m);
            if (g_abort) {
                result.aborted = true;
                return result;
            }
            // Tells the caller whether the verification search left its own entry in this node's
            // slot.
            result.verificationStored = slot_rewritten(key, before);
        }

        board.do_move(m);
        ++n;
        // Quiet moves are recorded only when the malus will use them, and never more than
        // MAX_MOVES.
        if (recordQuiets && !capture && quietCount < MAX_MOVES) quietsTried[quietCount++] = m;

        // Only captures carry an exchange value; a quiet move's is never written.
        const bool extended = singular || check_extends(node, capture && node.moves[i].seeValue < 0);
        // An extended child keeps the parent's depth instead of losing a ply.
        const int childDepth = extended ? node.d : node.d - 1;
        const int childExtensions = node.extensions + (extended ? 1 : 0);

        int r = 0;
        // n has just been incremented, so it is the 1-based index of this move.
        if (pruning && c.lmr_enabled != 0 && node.d >= c.lmr_min_depth && n > c.lmr_min_move_index && !extended &&
            !capture && !node.inCheck)
            r = late_move_reduction(node.d, n);

        int v = 0;
        bool tablebaseChild = false;
        int tbScore = 0;
        // Probes only after a move that resets the halfmove clock (a capture or pawn move) and at
        // enough remaining depth.
        if (board.states[board.ply].halfmoveClock == 0 && childDepth >= c.syzygy_probe_depth &&
            syzygy_probe_search(board, node.ply + 1, tbScore)) {
            // tbScore is from the child's side, so it is negated like a searched score.
            v = -tbScore;
            tablebaseChild = true;
        } else {
            v = search_child(node, m, n, childDepth, childExtensions, r, a);
        }
        board.undo_move();
        if (g_abort) {
            result.aborted = true;
            return result;
        }

        // best is kept even below alpha, so a node where every move fails low still reports its
        // highest score and that move.
        if (v > result.best) {
            result.best = v;
            result.bestMove = m;
            if (v > a) {
                // A child resolved by the tables, or beyond the recorded rows, has no line.
                if (node.ply < PV_ROWS)
                    record_pv(node.context, node.ply, m,
                              !tablebaseChild && node.ply + 1 < PV_ROWS && node.context.pvLength[node.ply + 1] > 0);
                a = v;
            }
        }
        // A cutoff updates the ordering tables for m and ends the loop.
        if (a >= node.beta) {
            update_on_cutoff(node, m, capture, quietsTried, quietCount);
            break;
        }
    }
    return result;
}

}  // namespace quarvel
