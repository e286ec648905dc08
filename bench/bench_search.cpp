// Search speed: a fixed set of positions (openings, tactics, middlegames, endgames
// from the test data) searched to a fixed depth, each from an empty table. The node
// total is a determinism check as well: it must not change with speed work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "search/iterative_deepening.h"
#include "search/search_control.h"
#include "search/tt.h"

namespace quarvel {
namespace {

constexpr int BENCH_DEPTH = 9;

// Lines taken from each file: evenly spread, fixed.
struct Source {
    const char* file;
    int first;
    int step;
    int count;
};

constexpr Source SOURCES[] = {
    {"/openings.epd", 1, 97, 8},       {"/wac.epd", 3, 37, 8},           {"/sts/STS1-15.epd", 5, 149, 10},
    {"/sts/STS11.epd", 2, 23, 4},      {"/mates.epd", 11, 331, 2},
};

// Endgames written out, so the set has some with few pieces.
constexpr const char* ENDGAMES[] = {
    "8/8/4k3/8/2p5/8/1P3K2/8 w - - 0 1",
    "8/5pk1/6p1/8/3R4/6P1/5PK1/3r4 w - - 0 1",
    "8/8/1p3k2/p1p5/P1P2K2/1P6/8/8 w - - 0 1",
    "6k1/5p2/6p1/8/7P/6P1/5PK1/4B3 b - - 0 1",
};

std::string fen_of_line(const std::string& line) {
    std::istringstream in(line);
    std::string field, fen;
    for (int i = 0; i < 4 && in >> field; ++i) fen += (i ? " " : "") + field;
    return fen + " 0 1";
}

std::vector<std::string> bench_positions() {
    std::vector<std::string> fens;
    for (const Source& s : SOURCES) {
        std::ifstream in(std::string(QUARVEL_TEST_DATA) + s.file);
        std::string line;
        int taken = 0;
        for (int n = 1; taken < s.count && std::getline(in, line); ++n) {
            if (n >= s.first && (n - s.first) % s.step == 0) {
                fens.push_back(fen_of_line(line));
                ++taken;
            }
        }
    }
    for (const char* fen : ENDGAMES) fens.emplace_back(fen);
    return fens;
}

struct BenchTotals {
    std::uint64_t nodes = 0;
    double seconds = 0;
};

BenchTotals search_all(const std::vector<std::string>& fens) {
    BenchTotals totals;
    Board board;
    SearchLimits limits;
    limits.depth = BENCH_DEPTH;
    for (const std::string& fen : fens) {
        board.set_fen(fen);
        tt_clear();
        g_stopRequested = false;
        const auto start = std::chrono::steady_clock::now();
        // A result carries its own iteration's nodes: the sum over the reports is the whole search.
        iterative_deepening(board, limits, [&totals](const SearchResult& r) { totals.nodes += r.nodes; });
        totals.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return totals;
}

void BM_SearchFixedDepth(benchmark::State& state) {
    const std::vector<std::string> fens = bench_positions();
    BenchTotals totals;
    for (auto _ : state) totals = search_all(fens);
    state.counters["positions"] = static_cast<double>(fens.size());
    state.counters["nodes"] = static_cast<double>(totals.nodes);
    state.counters["nps"] = static_cast<double>(totals.nodes) / totals.seconds;
    std::fprintf(stderr, "search bench: %zu positions, depth %d, %llu nodes, %.3f s, %.0f nodes/s\n", fens.size(),
                 BENCH_DEPTH, static_cast<unsigned long long>(totals.nodes), totals.seconds,
                 static_cast<double>(totals.nodes) / totals.seconds);
}
BENCHMARK(BM_SearchFixedDepth)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarvel
