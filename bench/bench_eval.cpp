/*
 * Measures how long the static evaluation takes over a fixed, repeatable set of positions. A list
 * of walks is built once: start positions are read from test data files, and random legal moves
 * are played on from each. Each timed loop replays every walk on one Board in one of three modes.
 * The first mode only makes the moves, the second also evaluates every position, and the third
 * also invalidates that position's pawn-table slot before each evaluation. A separate benchmark
 * evaluates a single fixed position over and over.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/movegen.h"
#include "eval/evaluate.h"
#include "board/scores.h"

namespace quarvel {
namespace {

// A fixed walk through varied positions: a start FEN and the moves played from it.
struct Walk {
    std::string fen;
    std::vector<Move> moves;
};

std::vector<std::string> read_fens(const std::string& file, std::size_t step) {
    std::vector<std::string> fens;
    std::ifstream in(std::string(QUARVEL_TEST_DATA) + "/" + file);
    std::string line;
    for (std::size_t i = 0; std::getline(in, line); ++i) {
        if (i % step) continue;
        std::istringstream words(line);
        std::string placement, side, castling, ep;
        if (words >> placement >> side >> castling >> ep)
            fens.push_back(placement + " " + side + " " + castling + " " + ep + " 0 1");
    }
    return fens;
}

// Openings played on at random into middlegames and endgames, plus tactical and mating positions.
const std::vector<Walk>& walks() {
    // Built on the first call only. The generator has a fixed seed, so the walks are the same on
    // every run.
    static const std::vector<Walk> all = [] {
        std::vector<Walk> result;
        Board board;
        std::mt19937_64 rng(42);
        ScoredMove list[MAX_MOVES];
        auto add = [&](const std::string& fen, int plies) {
            Walk walk{fen, {}};
            board.set_fen(fen);
            for (int i = 0; i < plies; ++i) {
                for (ScoredMove& m : list) m = ScoredMove{};
                const int n = generate_legal(board, list);
                // Checkmate or stalemate ends the walk early, so a walk may hold fewer moves than
                // asked.
                if (n == 0) break;
                walk.moves.push_back(list[rng() % n].move);
                board.do_move(walk.moves.back());
            }
            result.push_back(walk);
        };
        // Opening lines are played for 60 plies to reach middlegames and endgames. Tactical and
        // mating lines get only 4 plies, so they stay close to their test positions.
        for (const std::string& fen : read_fens("openings.epd", 25)) add(fen, 60);
        for (const std::string& fen : read_fens("wac.epd", 6)) add(fen, 4);
        for (const std::string& fen : read_fens("mates.epd", 40)) add(fen, 4);
        return result;
    }();
    return all;
}

std::int64_t position_count() {
    std::int64_t n = 0;
    // A walk with k moves covers k + 1 positions: the start position and the position after each
    // move. For example, 4 moves give 5 positions.
    for (const Walk& w : walks()) n += static_cast<std::int64_t>(w.moves.size()) + 1;
    return n;
}

enum class Mode { WalkOnly, Warm, Cold };

template <Mode mode>
void run_walks(benchmark::State& state) {
    // Each mode has its own static Board that lives for the whole process, so its pawn table keeps
    // entries from earlier iterations and warm lookups hit.
    static Board board;
    const std::vector<Walk>& all = walks();
    for (auto _ : state) {
        int sum = 0;
        for (const Walk& walk : all) {
            board.set_fen(walk.fen);
            for (std::size_t i = 0;; ++i) {
                if constexpr (mode == Mode::Cold)
                    board.pawnTable[board.keys[board.ply].pawnKey & board.pawnTableMask].valid = 0;
                if constexpr (mode != Mode::WalkOnly) sum += evaluate(board, -SCORE_INFINITE, SCORE_INFINITE);
                // The break comes after the position that follows the last move has been
                // evaluated, which matches the k + 1 count in position_count.
                if (i == walk.moves.size()) break;
                board.do_move(walk.moves[i]);
            }
        }
        // Feeding the sum to DoNotOptimize keeps the evaluate calls from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * position_count());
    state.counters["positions"] = static_cast<double>(position_count());
}

// Replaying the walks without evaluating: subtract from the two below.
void BM_WalkOnly(benchmark::State& state) { run_walks<Mode::WalkOnly>(state); }
void BM_EvaluateWarmPawnCache(benchmark::State& state) { run_walks<Mode::Warm>(state); }
void BM_EvaluateColdPawnCache(benchmark::State& state) { run_walks<Mode::Cold>(state); }

BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateWarmPawnCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluateColdPawnCache)->Unit(benchmark::kMicrosecond);

// One position evaluated again and again, everything in cache.
void BM_EvaluateOnePosition(benchmark::State& state, const char* fen) {
    // One static Board serves all three captured positions, and set_fen reloads it before each
    // timing loop.
    static Board board;
    board.set_fen(fen);
    for (auto _ : state) benchmark::DoNotOptimize(evaluate(board, -SCORE_INFINITE, SCORE_INFINITE));
}

BENCHMARK_CAPTURE(BM_EvaluateOnePosition, start, START_FEN);
BENCHMARK_CAPTURE(BM_EvaluateOnePosition, middlegame,
                  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
BENCHMARK_CAPTURE(BM_EvaluateOnePosition, endgame, "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1");

}  // namespace
}  // namespace quarvel
