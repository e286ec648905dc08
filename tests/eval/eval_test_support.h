/*
 * Helpers shared by the evaluation tests. full_eval scores a board with the widest window.
 * mirror_fen and with_side build colour-swapped and side-swapped FEN strings for symmetry checks.
 * ConfigRestoringTest copies g_config when the fixture is built and puts the copy back after every
 * test. switch_off_every_term clears the optional term switches.
 */
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "board/board.h"
#include "config/engine_config.h"
#include "eval/evaluate.h"
#include "board/scores.h"

namespace quarvel::evaltest {

// With alpha and beta at the score limits, no bound can cut the evaluation short, so the result is
// the full score.
inline int full_eval(const Board& board) { return evaluate(board, -SCORE_INFINITE, SCORE_INFINITE); }

// The same position seen from the other side: ranks mirrored, colours, side, rights and
// en-passant square exchanged.
inline std::string mirror_fen(const std::string& fen) {
    std::istringstream in(fen);
    // The defaults fill any missing trailing fields, so a FEN with only a placement and a side
    // still mirrors.
    std::string placement, side, castling = "-", ep = "-", half = "0", full = "1";
    in >> placement >> side >> castling >> ep >> half >> full;
    std::string ranks[8];
    int r = 0;
    for (char ch : placement) {
        if (ch == '/') {
            ++r;
            continue;
        }
        // Letters swap case to swap colour. Digits, which count empty squares, are copied as they
        // are.
        ranks[r] += std::isalpha(static_cast<unsigned char>(ch))
                        ? static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                                       : std::toupper(ch))
                        : ch;
    }
    std::string mirrored;
    // Writing the ranks back in reverse puts rank 1 first, so "4k3/8/8/8/8/8/8/4K3" becomes
    // "4K3/8/8/8/8/8/8/4k3".
    for (int i = 7; i >= 0; --i) mirrored += ranks[i] + (i ? "/" : "");
    std::string rights;
    for (char ch : castling) {
        if (ch == '-') continue;
        rights += static_cast<char>(std::isupper(static_cast<unsigned char>(ch)) ? std::tolower(ch)
                                                                                 : std::toupper(ch));
    }
    // Keep the usual KQkq order.
    std::string ordered;
    for (char ch : std::string("KQkq"))
        if (rights.find(ch) != std::string::npos) ordered += ch;
    if (ordered.empty()) ordered = "-";
    // Reflects the rank: for e3, '1' + ('8' - '3') is '6', which gives e6.
    if (ep.size() == 2) ep[1] = static_cast<char>('1' + ('8' - ep[1]));
    // Any side other than "b" becomes Black to move.
    return mirrored + (side == "b" ? " w " : " b ") + ordered + " " + ep + " " + half + " " + full;
}

inline std::string with_side(const std::string& fen, char side) {
    std::istringstream in(fen);
    std::string placement, stm, rest, word;
    in >> placement >> stm;
    while (in >> word) rest += " " + word;
    // Only the side field is replaced. The placement and every later field are kept in their
    // order.
    return placement + " " + side + rest;
}

// Every test restores the whole parameter record it may have changed.
class ConfigRestoringTest : public ::testing::Test {
protected:
    // Assigning the whole record undoes every change the test made, including those made through
    // helpers.
    void TearDown() override { g_config = saved_; }

private:
    // The copy is taken when gtest constructs the fixture, before SetUp and the test body run.
    EngineConfig saved_ = g_config;
};

// Leaves material, tables and the always-on terms (pairs, imbalances).
inline void switch_off_every_term() {
    EngineConfig& c = g_config;
    c.pawn_structure_enabled = 0;
    c.mobility_enabled = 0;
    c.rook_open_files_enabled = 0;
    c.king_shelter_enabled = 0;
    c.chain_storm_enabled = 0;
    c.minority_attack_enabled = 0;
    c.king_danger_enabled = 0;
    c.threats_enabled = 0;
    c.pins_enabled = 0;
    c.threats_extended_enabled = 0;
    c.outposts_enabled = 0;
    c.rook_target_files_enabled = 0;
    c.king_infiltration_enabled = 0;
    c.space_enabled = 0;
    c.initiative_enabled = 0;
    c.scale_factor_enabled = 0;
}

}  // namespace quarvel::evaltest
