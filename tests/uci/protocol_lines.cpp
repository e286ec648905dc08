#include "uci/protocol_lines.h"

#include <regex>

#include "board/move_text.h"
#include "board/movegen.h"

namespace quarvel::test {

bool is_search_line(const std::string& line) {
    static const std::regex info(
        "info depth [0-9]+ score cp -?[0-9]+ nodes [0-9]+ nps [0-9]+ time [0-9]+ pv( [a-h][1-8][a-h][1-8][nbrq]?)*");
    static const std::regex bestmove("bestmove ([a-h][1-8][a-h][1-8][nbrq]?|0000)");
    return std::regex_match(line, info) || std::regex_match(line, bestmove);
}

namespace {

Move legal_move_named(Board& board, const std::string& text) {
    ScoredMove moves[MAX_MOVES] = {};
    const int n = generate_legal(board, moves);
    for (int i = 0; i < n; ++i)
        if (move_to_uci(moves[i].move) == text) return moves[i].move;
    return MOVE_NONE;
}

}  // namespace

Board board_after(const std::vector<std::string>& moves, const std::string& fen) {
    Board board;
    board.set_fen(fen);
    for (const std::string& text : moves) board.do_move(legal_move_named(board, text));
    return board;
}

std::string legal_bestmove(Board& board, const std::string& line) {
    if (line.rfind("bestmove ", 0) != 0) return "";
    const std::string text = line.substr(9);
    return legal_move_named(board, text) != MOVE_NONE ? text : "";
}

}  // namespace quarvel::test
