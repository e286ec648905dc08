#include "uci/position_command.h"

#include <exception>
#include <string>

#include "board/move_text.h"
#include "board/movegen.h"
#include "uci/console_output.h"

namespace quarvel {

namespace {

// Empty when the stream has no word left.
std::string next_word(std::istream& words) {
    std::string word;
    if (!(words >> word)) word.clear();
    return word;
}

// Returns the word that ended the FEN: "moves", or empty at the end of the line.
std::string read_fen(Board& board, std::istream& words) {
    std::string fen;
    std::string word;
    bool movesFollow = false;
    while (words >> word) {
        if (word == "moves") {
            movesFollow = true;
            break;
        }
        fen += word;
        fen += ' ';
    }
    board.set_fen(fen);
    return movesFollow ? word : std::string();
}

// A move word is matched against the text of each legal move, in generation order.
bool play_uci_move(Board& board, const std::string& word) {
    ScoredMove moves[MAX_MOVES] = {};
    const int count = generate_legal(board, moves);
    for (int i = 0; i < count; ++i) {
        if (move_to_uci(moves[i].move) == word) {
            board.do_move(moves[i].move);
            return true;
        }
    }
    return false;
}

void play_moves(Board& board, std::istream& words) {
    std::string word;
    while (words >> word) {
        if (!play_uci_move(board, word)) {
            write_stderr("info string coup UCI non reconnu ou illegal: " + word + "\n");
            return;
        }
    }
}

void set_up_position(Board& board, std::istream& words) {
    std::string word = next_word(words);
    if (word == "startpos") {
        board.set_fen(START_FEN);
        const std::string following = next_word(words);
        if (!following.empty()) word = following;
    } else if (word == "fen") {
        word = read_fen(board, words);
    }
    if (word == "moves") play_moves(board, words);
}

}  // namespace

void cmd_position(Board& board, std::istream& words) {
    try {
        set_up_position(board, words);
    } catch (const std::exception& e) {
        write_stderr(std::string("info string EXCEPTION pendant position: ") + e.what() + "\n");
    } catch (...) {
        write_stderr("info string EXCEPTION inconnue pendant position\n");
    }
}

}  // namespace quarvel
