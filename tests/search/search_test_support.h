#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "config/engine_config.h"
#include "search/iterative_deepening.h"
#include "search/search_control.h"
#include "search/tt.h"

namespace quarvel::test {

// Positions searched by several tests.
constexpr const char* MIDDLEGAME = "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 1";
constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

inline Board board_from(const std::string& fen) {
    Board b;
    b.set_fen(fen);
    return b;
}

// The legal move with this UCI text, MOVE_NONE when there is none.
inline Move uci_move(Board& board, const std::string& text) {
    ScoredMove moves[MAX_MOVES] = {};
    const int n = generate_legal(board, moves);
    for (int i = 0; i < n; ++i)
        if (move_to_uci(moves[i].move) == text) return moves[i].move;
    return MOVE_NONE;
}

inline Move first_legal_move(Board& board) {
    ScoredMove moves[MAX_MOVES] = {};
    return generate_legal(board, moves) > 0 ? moves[0].move : MOVE_NONE;
}

inline std::size_t legal_move_count(Board& board) {
    ScoredMove moves[MAX_MOVES] = {};
    return static_cast<std::size_t>(generate_legal(board, moves));
}

// Plays moves given in UCI text, each of which must be legal.
inline void play_moves(Board& board, const std::string& words) {
    std::istringstream in(words);
    std::string word;
    while (in >> word) board.do_move(uci_move(board, word));
}

// A board whose history is already ply plies long, with its current position on top.
inline void move_to_history_ply(Board& board, int ply) {
    board.states[ply] = board.states[board.ply];
    board.keys[ply] = board.keys[board.ply];
    board.ply = ply;
}

// A fixed-depth search from an empty table with no stop pending.
inline SearchResult search_depth(Board& board, int depth) {
    tt_clear();
    g_stopRequested = false;
    SearchLimits limits;
    limits.depth = depth;
    return iterative_deepening(board, limits, {});
}

inline std::string pv_text(const SearchResult& r) {
    std::string out;
    for (Move m : r.pv) out += (out.empty() ? "" : " ") + move_to_uci(m);
    return out;
}

// The first four FEN fields of every line of a test-data file, with counters added.
inline std::vector<std::string> epd_lines(const std::string& file) {
    std::ifstream in(std::string(QUARVEL_TEST_DATA) + "/" + file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string epd_fen(const std::string& line) {
    std::istringstream in(line);
    std::string field, fen;
    for (int i = 0; i < 4 && in >> field; ++i) fen += (i ? " " : "") + field;
    return fen + " 0 1";
}

// Restores every setting a test changes.
class ConfigGuard {
public:
    ConfigGuard() : saved_(g_config), pruning_(g_pruningEnabled) {}
    ~ConfigGuard() {
        g_config = saved_;
        g_pruningEnabled = pruning_;
        g_stopRequested = false;
        g_abort = false;
    }
    ConfigGuard(const ConfigGuard&) = delete;
    ConfigGuard& operator=(const ConfigGuard&) = delete;

private:
    EngineConfig saved_;
    bool pruning_;
};

}  // namespace quarvel::test
