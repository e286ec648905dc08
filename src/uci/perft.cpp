#include "uci/perft.h"

#include <exception>
#include <string>

#include "board/move_text.h"
#include "board/movegen.h"
#include "uci/console_output.h"

namespace quarvel {

namespace {

// Only `move` is read back, so the lists are not zero-filled: clearing 3 KB per
// node would cost more than the generation itself.
std::uint64_t divide_count(Board& board, int depth) {
    if (depth <= 1) return 1;
    ScoredMove moves[MAX_MOVES];
    const int n = generate_legal(board, moves);
    if (depth == 2) return static_cast<std::uint64_t>(n);
    std::uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        board.do_move(moves[i].move);
        count += perft_count(board, depth - 2);
        board.undo_move();
    }
    return count;
}

}  // namespace

std::uint64_t perft_count(Board& board, int depth) {
    if (depth == 0) return 1;
    ScoredMove moves[MAX_MOVES];
    const int n = generate_legal(board, moves);
    if (depth == 1) return static_cast<std::uint64_t>(n);
    std::uint64_t count = 0;
    for (int i = 0; i < n; ++i) {
        board.do_move(moves[i].move);
        count += perft_count(board, depth - 1);
        board.undo_move();
    }
    return count;
}

void cmd_go_perft(Board& board, int depth) {
    const int rootPly = board.ply;
    try {
        ScoredMove moves[MAX_MOVES] = {};
        const int n = generate_legal(board, moves);
        std::uint64_t total = 0;
        for (int i = 0; i < n; ++i) {
            board.do_move(moves[i].move);
            const std::uint64_t count = divide_count(board, depth);
            board.undo_move();
            total += count;
            write_stdout_unflushed(move_to_uci(moves[i].move) + ": " + std::to_string(count) + "\n");
        }
        write_stdout("\nNodes searched: " + std::to_string(total) + "\n");
    } catch (const std::exception& e) {
        // A count that runs into the game-length limit has no total; the board
        // goes back to the root so the loop can carry on.
        while (board.ply > rootPly) board.undo_move();
        write_stdout("");
        write_stderr(std::string("info string EXCEPTION pendant perft: ") + e.what() + "\n");
    }
}

}  // namespace quarvel
