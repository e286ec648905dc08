/*
 * Runs five engine processes, each driven by its own seeded random stream through sixty
 * position/go/stop cycles, then one last search ended by "quit" or by the end of input. run_cycles
 * and finish record in Sent each position searched and each "isready" sent. check_output then
 * pairs the n-th "bestmove" with the n-th recorded position, checks it is legal there, and counts
 * readyok replies. Every other output line must be a whole search line, and the engine must exit
 * with status 0 and an empty diagnostic stream.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "uci/protocol_lines.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

constexpr int SESSIONS = 5;
constexpr int CYCLES = 60;  // per session: 300 go/stop cycles in all

struct Position {
    const char* command;
    const char* fen;
    Lines moves;
};

// Each entry pairs the command sent with the fen and moves that rebuild the same position on a
// referee board; if the two disagree, legal moves get rejected.
const Position POSITIONS[] = {
    {"position startpos", START_FEN, {}},
    {"position startpos moves e2e4 c7c5 g1f3", START_FEN, {"e2e4", "c7c5", "g1f3"}},
    {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {}},
    {"position fen 8/8/8/8/8/2k5/8/KQ6 w - - 0 1", "8/8/8/8/8/2k5/8/KQ6 w - - 0 1", {}},  // tablebase range
};

// Limited searches can finish on their own before "stop" arrives, so "stop" then reaches an idle
// engine and must not produce a second bestmove.
const char* const GOES[] = {"go infinite", "go", "go depth 1", "go depth 4", "go movetime 2",
                            "go wtime 50 btime 50", "go wtime 10000 btime 10000 winc 100 binc 100"};

// What one session sent, to check what came back.
struct Sent {
    // Pointers into POSITIONS, which has static storage, so they stay valid until check_output
    // runs.
    std::vector<const Position*> searched;  // one per "go", in order
    int isready = 0;
};

// Uniform over 0 to 3000 microseconds, so the next command lands anywhere from before the search
// starts to well inside it.
std::chrono::microseconds short_delay(std::mt19937& random) {
    return std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
}

template <typename T, std::size_t N>
const T& pick(std::mt19937& random, const T (&items)[N]) {
    // The distribution's bounds are inclusive, so 0 to N-1 reaches every element.
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

void run_cycles(EngineSession& engine, std::mt19937& random, Sent& sent) {
    for (int cycle = 0; cycle < CYCLES; ++cycle) {
        const Position& position = pick(random, POSITIONS);
        engine.send(std::string(position.command) + "\n" + pick(random, GOES) + "\n");
        sent.searched.push_back(&position);
        engine.collect_for(short_delay(random));
        // About half the cycles ask "isready" in the middle of a search; each must still get
        // exactly one readyok.
        if (random() % 2 == 0) {
            engine.send("isready\n");
            ++sent.isready;
            engine.collect_for(short_delay(random));
        }
        // No wait after "stop": the next cycle's position command follows at once.
        engine.send("stop\n");
    }
}

// The end: "quit" at a random moment of a last search, or, for a search with a
// limit, the end of the input.
void finish(EngineSession& engine, std::mt19937& random, Sent& sent) {
    const bool limited = random() % 3 == 0;
    engine.send(std::string(limited ? "go depth 3" : "go infinite") + "\n");
    sent.searched.push_back(&POSITIONS[3]);
    engine.collect_for(short_delay(random));
    // An infinite search always gets "quit"; a depth 3 search gets it half the time. Either way
    // its bestmove is counted as expected by check_output.
    if (!limited || random() % 2 == 0) engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0) << engine.err();
}

void check_output(const Lines& lines, const Sent& sent) {
    std::size_t answers = 0;
    int readyoks = 0;
    for (const std::string& line : lines) {
        if (line == "readyok") {
            ++readyoks;
            continue;
        }
        EXPECT_TRUE(is_search_line(line)) << line;
        if (!line.starts_with("bestmove ")) continue;
        // A surplus bestmove has no recorded position to check against; it is only counted, and
        // the count check below fails.
        if (answers < sent.searched.size()) {
            const Position& position = *sent.searched[answers];
            Board board = board_after(position.moves, position.fen);
            EXPECT_NE(legal_bestmove(board, line), "") << line << " for " << position.command;
        }
        ++answers;
    }
    EXPECT_EQ(answers, sent.searched.size());
    EXPECT_EQ(readyoks, sent.isready);
}

TEST(GoStopStress, EveryGoGetsExactlyOneBestmoveAndNothingHangs) {
    for (int session = 0; session < SESSIONS; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        // Seeds 1, 7920, 15839, and so on, so each session repeats exactly from run to run.
        std::mt19937 random(static_cast<unsigned>(session) * 7919u + 1u);
        EngineSession engine;
        Sent sent;
        run_cycles(engine, random, sent);
        // Must set up POSITIONS[3], the position finish records for the last search.
        engine.send(std::string(POSITIONS[3].command) + "\n");
        finish(engine, random, sent);
        check_output(engine.remaining_lines(), sent);
        EXPECT_EQ(diagnostics(engine.err()), Lines{});
    }
}

}  // namespace
}  // namespace quarvel::test
