// Perft speed and start-up cost.
//
// The start-up figure (BM_FirstBoard) is the cost of the first Board of the
// process: Zobrist keys, attack tables and the magic search. It exists once per
// process, so it is taken while the benchmark binary starts (static
// initialisation, before any benchmark can build a Board) and BM_FirstBoard only
// reports it. BM_MagicSearch repeats the magic search itself, which is nearly
// all of that cost.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "board/attacks.h"
#include "board/board.h"
#include "uci/perft.h"

namespace quarvel {
namespace {

constexpr const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

struct StartUpTiming {
    double seconds;
    bool firstInProcess;
};

StartUpTiming time_first_board() {
    const bool first = !detail::attacksInit && !zobristInit;
    const auto start = std::chrono::steady_clock::now();
    Board board;
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(board.keys[0].key);
    return {std::chrono::duration<double>(end - start).count(), first};
}

const StartUpTiming g_startUp = time_first_board();

void BM_FirstBoard(benchmark::State& state) {
    for (auto _ : state) {
        if (!g_startUp.firstInProcess) {
            state.SkipWithError("a Board was built before this file's start-up timing");
            break;
        }
        state.SetIterationTime(g_startUp.seconds);
    }
}
BENCHMARK(BM_FirstBoard)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MagicSearch(benchmark::State& state) {
    std::vector<Bitboard> block(4096);
    for (auto _ : state) {
        for (Square s = 0; s < 64; ++s) {
            benchmark::DoNotOptimize(detail::find_magic(s, true, block.data()).magic);
            benchmark::DoNotOptimize(detail::find_magic(s, false, block.data()).magic);
        }
    }
}
BENCHMARK(BM_MagicSearch)->Unit(benchmark::kMillisecond);

void BM_BoardConstruction(benchmark::State& state) {
    Board first;
    for (auto _ : state) {
        Board board;
        benchmark::DoNotOptimize(board.keys[0].key);
    }
}
BENCHMARK(BM_BoardConstruction)->Unit(benchmark::kMicrosecond);

void run_perft(benchmark::State& state, const char* fen, int depth) {
    Board board;
    board.set_fen(fen);
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        nodes = perft_count(board, depth);
        benchmark::DoNotOptimize(nodes);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(nodes) * state.iterations());
    state.counters["nodes"] = static_cast<double>(nodes);
}

void BM_PerftStartDepth6(benchmark::State& state) { run_perft(state, START_FEN, 6); }
BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kMillisecond);

void BM_PerftKiwipeteDepth5(benchmark::State& state) { run_perft(state, KIWIPETE, 5); }
BENCHMARK(BM_PerftKiwipeteDepth5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarvel
