/*
 * Shared test helpers that capture a board's full state for before-and-after comparison, list
 * legal moves as Move values or UCI text, play UCI move strings and build boards from FEN.
 * snapshot copies every board field plus the ply records 0 through ply, and the equality operator
 * compares them field by field, so a snapshot taken before a do_move/undo_move pair must equal one
 * taken after. play and legal_moves_text both go through legal_moves, which runs generate_legal on
 * a fixed buffer.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "uci/perft.h"

namespace quarvel::testing {

// Everything a move and its undo must leave as found: pieces, side, ply and
// every record up to the current one.
struct BoardSnapshot {
    // Indexed by color, then by piece type; compared bytewise with memcmp.
    Bitboard pieces[2][7];
    Bitboard byColor[2];
    Bitboard occupied;
    Piece mailbox[64];
    Color sideToMove;
    int ply;
    // Only records 0 through ply are copied, so entries in slots beyond the current ply never
    // affect equality.
    std::vector<PlyState> states;
    std::vector<PlyKeys> keys;
};

inline BoardSnapshot snapshot(const Board& b) {
    BoardSnapshot s{};
    std::memcpy(s.pieces, b.pieces, sizeof s.pieces);
    std::memcpy(s.byColor, b.byColor, sizeof s.byColor);
    s.occupied = b.occupied;
    std::memcpy(s.mailbox, b.mailbox, sizeof s.mailbox);
    s.sideToMove = b.sideToMove;
    s.ply = b.ply;
    // ply + 1 entries: the root record at index 0 plus one per move made, so at ply 0 exactly one
    // is copied.
    s.states.assign(b.states, b.states + b.ply + 1);
    s.keys.assign(b.keys, b.keys + b.ply + 1);
    return s;
}

inline bool same_state(const PlyState& a, const PlyState& b) {
    return a.move == b.move && a.captured == b.captured && a.captureSquare == b.captureSquare &&
           a.castling == b.castling && a.epSquare == b.epSquare && a.halfmoveClock == b.halfmoveClock;
}

inline bool same_keys(const PlyKeys& a, const PlyKeys& b) {
    // Generation may fill the check cache; a filled cache must hold the same set.
    return a.key == b.key && a.pawnKey == b.pawnKey &&
           (!a.checkersValid || !b.checkersValid || a.checkers == b.checkers);
}

inline bool operator==(const BoardSnapshot& a, const BoardSnapshot& b) {
    // std::equal with four iterators also fails on differing lengths, so snapshots at different
    // plies are unequal regardless of the ply field.
    return std::memcmp(a.pieces, b.pieces, sizeof a.pieces) == 0 &&
           std::memcmp(a.byColor, b.byColor, sizeof a.byColor) == 0 && a.occupied == b.occupied &&
           std::memcmp(a.mailbox, b.mailbox, sizeof a.mailbox) == 0 && a.sideToMove == b.sideToMove &&
           a.ply == b.ply && std::equal(a.states.begin(), a.states.end(), b.states.begin(), b.states.end(), same_state) &&
           std::equal(a.keys.begin(), a.keys.end(), b.keys.begin(), b.keys.end(), same_keys);
}

inline std::vector<Move> legal_moves(Board& b, bool tacticalOnly = false) {
    // Zero-initialized buffer of MAX_MOVES entries; only the first n entries written by
    // generate_legal are read, and their scores are dropped.
    ScoredMove list[MAX_MOVES] = {};
    const int n = generate_legal(b, list, tacticalOnly);
    std::vector<Move> out;
    for (int i = 0; i < n; ++i) out.push_back(list[i].move);
    return out;
}

inline std::string legal_moves_text(Board& b, bool tacticalOnly = false) {
    std::string out;
    // Joins with single spaces and no trailing space; an empty list gives an empty string, as the
    // mate and stalemate cases expect.
    for (Move m : legal_moves(b, tacticalOnly)) out += (out.empty() ? "" : " ") + move_to_uci(m);
    return out;
}

// Plays UCI move words, each matched against the legal moves.
inline void play(Board& b, const std::string& words) {
    std::istringstream in(words);
    std::string word;
    while (in >> word) {
        bool found = false;
        for (Move m : legal_moves(b)) {
            if (move_to_uci(m) == word) {
                b.do_move(m);
                found = true;
                break;
            }
        }
        // Moves matched before the unknown word stay played; the board is not rolled back.
        if (!found) throw std::logic_error("no legal move " + word);
    }
}

inline Board board_from(const std::string& fen) {
    Board b;
    b.set_fen(fen);
    return b;
}

}  // namespace quarvel::testing
