/*
 * Helpers the UCI tests use to judge engine output. A line counts as search output only if its
 * blank-separated words match a "bestmove" line or the fixed "info depth" word layout exactly. A
 * bestmove is legal when its text equals move_to_uci of one of the referee board's legal moves,
 * and board_after builds that referee board from a fen and moves.
 */
#include "uci/protocol_lines.h"

#include <cctype>
#include <cstddef>
#include <vector>

#include "board/board_test_util.h"
#include "board/move_text.h"

namespace quarvel::test {

namespace {

// Split at every single blank, so a doubled or trailing blank leaves an empty word.
std::vector<std::string> words_of(const std::string& line) {
    // Starts with one empty word, so an empty line yields a single empty word and matches no
    // layout.
    std::vector<std::string> words(1);
    for (char c : line) {
        if (c == ' ')
            words.emplace_back();
        else
            words.back() += c;
    }
    return words;
}

bool is_number(const std::string& word, bool signAllowed) {
    // A lone "-" or an empty word leaves nothing after the start and is rejected.
    const std::size_t start = signAllowed && !word.empty() && word[0] == '-' ? 1 : 0;
    if (word.size() == start) return false;
    for (std::size_t i = start; i < word.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    return true;
}

bool is_square(const std::string& word, std::size_t at) {
    // Callers check the length first, so at + 1 is always inside the word.
    return word[at] >= 'a' && word[at] <= 'h' && word[at + 1] >= '1' && word[at + 1] <= '8';
}

bool is_move_text(const std::string& word) {
    if (word.size() != 4 && word.size() != 5) return false;
    if (!is_square(word, 0) || !is_square(word, 2)) return false;
    // Lower-case promotion letters only: "e7e8q" passes, while "e7e8Q" and "e7e8k" fail.
    return word.size() == 4 || std::string("nbrq").find(word[4]) != std::string::npos;
}

// "info depth N score cp S nodes N nps N time N pv [moves]"
bool is_info_line(const std::vector<std::string>& w) {
    // nullptr slots must be numbers; slot 5, the centipawn score, is the only one that may be
    // negative.
    static const char* const fixed[] = {"info", "depth", nullptr, "score", "cp", nullptr,
                                        "nodes", nullptr, "nps", nullptr, "time", nullptr, "pv"};
    constexpr std::size_t FIXED = sizeof fixed / sizeof fixed[0];
    if (w.size() < FIXED) return false;
    for (std::size_t i = 0; i < FIXED; ++i) {
        if (fixed[i] != nullptr ? w[i] != fixed[i] : !is_number(w[i], i == 5)) return false;
    }
    // Every word after "pv" must be move text; an empty pv passes.
    for (std::size_t i = FIXED; i < w.size(); ++i)
        if (!is_move_text(w[i])) return false;
    return true;
}

}  // namespace

bool is_search_line(const std::string& line) {
    const std::vector<std::string> w = words_of(line);
    // A bestmove line is exactly two words; "0000" is the null move.
    if (w.size() == 2 && w[0] == "bestmove") return w[1] == "0000" || is_move_text(w[1]);
    return is_info_line(w);
}

Board board_after(const std::vector<std::string>& moves, const std::string& fen) {
    Board board = testing::board_from(fen);
    for (const std::string& text : moves) testing::play(board, text);
    return board;
}

std::string legal_bestmove(Board& board, const std::string& line) {
    if (line.rfind("bestmove ", 0) != 0) return "";
    const std::string text = line.substr(9);
    // Empty means either not a bestmove line or a move not found among the legal ones.
    for (const Move m : testing::legal_moves(board))
        if (move_to_uci(m) == text) return text;
    return "";
}

}  // namespace quarvel::test
