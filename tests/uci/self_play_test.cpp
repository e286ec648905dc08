#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/board_test_util.h"
#include "board/movegen.h"
#include "support/engine_process.h"
#include "support/sanitizer_slowdown.h"
#include "uci/protocol_lines.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int MOVE_CAP = 160;  // plies; keeps a game to a few seconds

// How a game ends, from the referee's board after each move.
std::string game_over(Board& board) {
    ScoredMove moves[MAX_MOVES] = {};
    if (generate_legal(board, moves) == 0) return board.checkers() ? "mat" : "pat";
    if (board.states[board.ply].halfmoveClock >= 100) return "50 coups";
    int seen = 1;
    for (int i = board.ply - 2; i >= 0; i -= 2)
        if (board.keys[i].key == board.keys[board.ply].key) ++seen;
    if (seen >= 3) return "repetition";
    if (board.is_insufficient_material()) return "materiel insuffisant";
    if (board.ply >= MOVE_CAP) return "limite de coups";
    return "";
}

struct Player {
    EngineSession engine;
    std::int64_t clockMs;
};

void prepare(EngineSession& engine) {
    engine.send("uci\n");
    engine.lines_until("uciok");
    engine.send("ucinewgame\nisready\n");
    engine.lines_until("readyok");
}

// Plays one game between two engine processes; `go` gives the command for the side
// to move from both clocks. Returns how it ended, with the moves played.
std::string play_game(const std::function<std::string(std::int64_t, std::int64_t)>& go, std::int64_t clockMs,
                      std::int64_t incrementMs) {
    Player players[2] = {{EngineSession(), clockMs}, {EngineSession(), clockMs}};
    for (Player& p : players) prepare(p.engine);

    std::string positionLine = "position startpos moves";
    Board board = board_after({});
    std::string ending;
    while ((ending = game_over(board)).empty()) {
        Player& mover = players[board.sideToMove];
        const auto start = Clock::now();
        mover.engine.send(positionLine + "\n" + go(players[0].clockMs, players[1].clockMs) + "\n");
        const Lines lines = mover.engine.lines_until("bestmove ", milliseconds(mover.clockMs) + SESSION_WAIT);
        const auto spent = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
        if (lines.empty() || !lines.back().starts_with("bestmove ")) return "plus de reponse";
        for (const std::string& line : lines) EXPECT_TRUE(is_search_line(line)) << line;

        const std::string move = legal_bestmove(board, lines.back());
        EXPECT_FALSE(move.empty()) << lines.back() << " at ply " << board.ply;
        if (move.empty()) return "coup illegal";
        if (incrementMs >= 0) {
            mover.clockMs -= spent;
            EXPECT_GT(mover.clockMs, 0) << "lost on time at ply " << board.ply << " after " << spent << " ms";
            if (mover.clockMs <= 0) return "temps depasse";
            mover.clockMs += incrementMs;
        }
        // Exactly one answer: nothing more arrives before the next reply.
        mover.engine.send("isready\n");
        EXPECT_EQ(mover.engine.lines_until("readyok"), Lines{"readyok"});

        positionLine += " " + move;
        testing::play(board, move);
    }
    for (Player& p : players) {
        p.engine.send("quit\n");
        EXPECT_EQ(p.engine.wait_exit(), 0);
        EXPECT_EQ(diagnostics(p.engine.err()), Lines{});
    }
    return ending + " after " + std::to_string(board.ply) + " plies:" + positionLine.substr(23);
}

bool regular_ending(const std::string& game) {
    for (const char* e : {"mat", "pat", "50 coups", "repetition", "materiel insuffisant", "limite de coups"})
        if (game.starts_with(std::string(e) + " after ")) return true;
    return false;
}

// A strict 1 s + 20 ms game in a Release build; a sanitizer build gets the clock
// scaled by its slowdown, as it would lose on time to its own overhead.
TEST(SelfPlay, AGameOnAShortClockWithIncrement) {
    const std::int64_t increment = 20 * SANITIZER_SLOWDOWN;
    const std::string ending = play_game(
        [&](std::int64_t white, std::int64_t black) {
            return "go wtime " + std::to_string(white) + " btime " + std::to_string(black) + " winc " +
                   std::to_string(increment) + " binc " + std::to_string(increment);
        },
        1000 * SANITIZER_SLOWDOWN, increment);
    EXPECT_TRUE(regular_ending(ending)) << ending;
}

TEST(SelfPlay, AGameAtFixedDepth) {
    const std::string ending = play_game([](std::int64_t, std::int64_t) { return "go depth 3"; }, 0, -1);
    EXPECT_TRUE(regular_ending(ending)) << ending;
}

}  // namespace
}  // namespace quarvel::test
