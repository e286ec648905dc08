/*
 * Searches below the horizon until the position is quiet. In check, every legal evasion is
 * searched and no evasion means mate. Out of check, the side may stand pat on the static
 * evaluation, and only captures with a non-negative exchange value are searched, best exchange
 * first. Both paths go through search_move, which makes the move, recurses with the negated window
 * and folds the score into the running best and alpha.
 */
#include "search/quiescence.h"

#include "board/movegen.h"
#include "board/see.h"
#include "eval/evaluate.h"
#include "search/move_ordering.h"
#include "search/node_limits.h"
#include "search/search_control.h"

namespace quarvel {

namespace {

enum class Step { Next, Cutoff, Abort };

// Searches one move and folds its score into best and the running alpha a.
Step search_move(Board& board, Move m, int beta, int& a, int& best, int ply, std::uint64_t& nodes) {
    board.do_move(m);
    const int v = -quiescence(board, -beta, -a, ply + 1, nodes);
    board.undo_move();
    // Polled after undo_move, so the board is restored before an abort unwinds.
    if (poll_abort(nodes)) return Step::Abort;
    if (v > best) best = v;
    if (best > a) a = best;
    return a >= beta ? Step::Cutoff : Step::Next;
}

int search_evasions(Board& board, int alpha, int beta, int ply, std::uint64_t& nodes) {
    ScoredMove moves[MAX_MOVES];
    const int count = generate_legal(board, moves);
    // In check with no evasion: mate at this ply.
    if (count == 0) return ply - SCORE_MATE;
    int best = -SCORE_INFINITE;
    int a = alpha;
    for (int i = 0; i < count; ++i) {
        const Step step = search_move(board, moves[i].move, beta, a, best, ply, nodes);
        if (step == Step::Abort) return 0;
        if (step == Step::Cutoff) return best;
    }
    return best;
}

int search_captures(Board& board, int alpha, int beta, int ply, std::uint64_t& nodes) {
    // A dead position scores 0 before any evaluation; only the capture path tests it.
    if (board.is_insufficient_material()) return 0;
    const int standPat =
        g_pruningEnabled ? evaluate(board, alpha, beta) : evaluate(board, -SCORE_INFINITE, SCORE_INFINITE);
    // The side need not capture, so the evaluation is a lower bound, and at or above beta it cuts
    // off at once.
    if (standPat >= beta) return standPat;
    int best = standPat;
    int a = alpha > standPat ? alpha : standPat;
    ScoredMove moves[MAX_MOVES];
    const int count = generate_legal(board, moves, true);
    if (count == 0) return standPat;
    sort_captures_by_see(board, moves, count);
    for (int i = 0; i < count; ++i) {
        // Sorted by exchange value: from the first losing capture on, none is worth a look.
        if (moves[i].score < 0) return best;
        const Step step = search_move(board, moves[i].move, beta, a, best, ply, nodes);
        if (step == Step::Abort) return 0;
        if (step == Step::Cutoff) return best;
    }
    return best;
}

}  // namespace

int quiescence(Board& board, int alpha, int beta, int ply, std::uint64_t& nodes) {
    ++nodes;
    if (poll_abort(nodes)) return 0;
    if (at_game_length_limit(board)) return leaf_score(board);
    if (board.is_repetition()) return 0;
    // Fifty-move draw, tested here for both paths.
    if (board.states[board.ply].halfmoveClock >= 100) return 0;
    return board.checkers() ? search_evasions(board, alpha, beta, ply, nodes)
                            : search_captures(board, alpha, beta, ply, nodes);
}

// The highest-first order of sort_moves is what lets search_captures stop at the first negative
// exchange.
void sort_captures_by_see(const Board& board, ScoredMove* moves, int count) {
    for (int i = 0; i < count; ++i) moves[i].score = see(board, moves[i].move);
    sort_moves(moves, count);
}

}  // namespace quarvel
