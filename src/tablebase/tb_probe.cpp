/*
 * Hands positions to the Syzygy probing library from tbprobe.h and turns its answers into engine
 * results. hand_over copies the board into the library's per-colour and per-type bitboards.
 * within_tables limits both probes to loaded tables, a small enough piece count and no castling
 * rights. syzygy_probe_search turns a win, draw or loss into a score measured from the root.
 * syzygy_root_probe fills a SearchResult with the tables' move, converted by syzygy_result_move.
 */
#include "tablebase/tb_probe.h"

#include <tbprobe.h>

#include "board/scores.h"

namespace quarvel {

namespace {

// At least the library's largest move list; the per-move results are unused.
constexpr int ROOT_RESULT_SLOTS = 196;
// Checked at compile time, so the library can never fill more slots than the buffer holds.
static_assert(ROOT_RESULT_SLOTS >= TB_MAX_MOVES);

// Fields in the order the probe functions take them.
struct TbPosition {
    std::uint64_t white, black, kings, queens, rooks, bishops, knights, pawns;
    unsigned ep;
    bool turn;
};

Bitboard both_colors(const Board& board, PieceType type) {
    return board.pieces[WHITE][type] | board.pieces[BLACK][type];
}

TbPosition hand_over(const Board& board) {
    // NO_SQUARE becomes 0, the library's value for no en-passant square.
    const Square ep = board.states[board.ply].epSquare;
    return {board.byColor[WHITE],
            board.byColor[BLACK],
            both_colors(board, KING),
            both_colors(board, QUEEN),
            both_colors(board, ROOK),
            both_colors(board, BISHOP),
            both_colors(board, KNIGHT),
            both_colors(board, PAWN),
            ep == NO_SQUARE ? 0u : static_cast<unsigned>(ep),
            board.sideToMove == WHITE};
}

bool within_tables(const Board& board) {
    // For example, with 5-piece tables loaded a 6-piece board is refused; TB_LARGEST 0 means no
    // tables.
    return TB_LARGEST != 0 && static_cast<unsigned>(popcount(board.occupied)) <= TB_LARGEST &&
           board.states[board.ply].castling == 0;
}

}  // namespace

bool syzygy_probe_search(const Board& board, int ply, int& score) {
    // The search probe also needs a halfmove clock of 0.
    if (!within_tables(board) || board.states[board.ply].halfmoveClock != 0) return false;
    const TbPosition p = hand_over(board);
    const unsigned wdl = tb_probe_wdl_impl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights,
                                           p.pawns, p.ep, p.turn);
    // Values above TB_WIN are not win/draw/loss results, so the probe is refused.
    if (wdl > TB_WIN) return false;
    // A win 3 plies from the root scores TB_WIN_SCORE - 3, so nearer wins rank higher. Cursed wins
    // and blessed losses fall through to 0.
    score = wdl == TB_LOSS ? ply - TB_WIN_SCORE : wdl == TB_WIN ? TB_WIN_SCORE - ply : 0;
    return true;
}

Move syzygy_result_move(unsigned result) {
    const Square from = static_cast<Square>(TB_GET_FROM(result));
    const Square to = static_cast<Square>(TB_GET_TO(result));
    // En passant is tested first, then the promotion piece.
    if (TB_GET_EP(result)) return make_move(from, to, EN_PASSANT);
    switch (TB_GET_PROMOTES(result)) {
        case TB_PROMOTES_NONE: return make_move(from, to);
        case TB_PROMOTES_QUEEN: return make_move(from, to, PROMOTION, 3);
        case TB_PROMOTES_ROOK: return make_move(from, to, PROMOTION, 2);
        case TB_PROMOTES_BISHOP: return make_move(from, to, PROMOTION, 1);
        // Knight promotions, and any other value, land here.
        default: return make_move(from, to, PROMOTION, 0);
    }
}

bool syzygy_root_probe(Board& board, SearchResult& result) {
    if (!within_tables(board)) return false;
    const TbPosition p = hand_over(board);
    // The library fills these per-move results, but nothing reads them.
    unsigned moveResults[ROOT_RESULT_SLOTS];
    const unsigned root = tb_probe_root_impl(p.white, p.black, p.kings, p.queens, p.rooks, p.bishops, p.knights,
                                             p.pawns, board.states[board.ply].halfmoveClock, p.ep, p.turn,
                                             moveResults);
    // Mate, stalemate or failure gives no move, so the search keeps the position.
    if (root == TB_RESULT_FAILED || root == TB_RESULT_CHECKMATE || root == TB_RESULT_STALEMATE) return false;

    const Move move = syzygy_result_move(root);
    const unsigned wdl = TB_GET_WDL(root);
    result.bestMove = move;
    // Unlike in search, the root score carries no ply adjustment.
    result.score = wdl == TB_LOSS ? -TB_WIN_SCORE : wdl == TB_WIN ? TB_WIN_SCORE : 0;
    result.nodes = 0;
    result.depth = 0;
    result.pv.assign(1, move);
    return true;
}

}  // namespace quarvel
