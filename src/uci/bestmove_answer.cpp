/*
 * Builds the single bestmove line of a search. When the search throws, the error goes to standard
 * error, the board is rewound to the root ply and the first legal move answers instead.
 */
#include "uci/bestmove_answer.h"

#include <exception>

#include "board/move_text.h"
#include "board/movegen.h"
#include "uci/console_output.h"

namespace quarvel {

namespace {

// Takes back what an interrupted search left made, null moves included.
void take_back_to(Board& board, int rootPly) {
    while (board.ply > rootPly) {
        // A state entry whose move is MOVE_NONE was made by a null move.
        if (board.states[board.ply].move == MOVE_NONE)
            board.undo_null_move();
        else
            board.undo_move();
    }
}

}  // namespace

std::string bestmove_line(Move m) {
    return m == MOVE_NONE ? std::string("bestmove 0000\n") : "bestmove " + move_to_uci(m) + "\n";
}

Move first_legal_move(Board& board) {
    ScoredMove moves[MAX_MOVES] = {};
    // With no legal move this returns MOVE_NONE, which answers "bestmove 0000".
    return generate_legal_in_full_history(board, moves) > 0 ? moves[0].move : MOVE_NONE;
}

std::string bestmove_answer(Board& board, const std::function<SearchResult(Board&)>& search) {
    const int rootPly = board.ply;
    try {
        return bestmove_line(search(board).bestMove);
    } catch (const std::exception& e) {
        write_stderr(std::string("info string EXCEPTION pendant la recherche: ") + e.what() +
                     " -- repli sur le premier coup legal\n");
    } catch (...) {
        write_stderr("info string EXCEPTION inconnue pendant la recherche -- repli sur le premier coup legal\n");
    }
    // Must come before generating moves, or they would be those of the interrupted search's
    // position.
    take_back_to(board, rootPly);
    return bestmove_line(first_legal_move(board));
}

}  // namespace quarvel
