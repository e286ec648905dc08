#include "search/iterative_deepening.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "board/movegen.h"
#include "config/engine_config.h"
#include "search/aspiration.h"
#include "search/node_limits.h"
#include "search/root_search.h"
#include "search/search_control.h"
#include "search/time_allocation.h"

namespace quarvel {

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t whole_ms(Clock::duration d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); }

void set_deadline(const Board& board, const SearchLimits& limits) {
    std::int64_t ms;
    if (limits.movetime >= 0)
        ms = limits.movetime;
    else if (limits.wtime >= 0 || limits.btime >= 0)
        ms = allocate_time(board, limits);
    else
        return;
    g_deadline = Clock::now() + std::chrono::milliseconds(std::min(ms, MAX_CLOCK_MS));
    g_hasDeadline = true;
}

// Before iteration d: false when a stop was requested, the deadline has passed or the
// next iteration, growing like the last one did, is not expected to fit in what remains.
// A root that counts no node (no legal move, a tablebase answer) never polls, so only
// this check lets such a search end early.
bool time_for_iteration(int d, bool completed, Clock::duration lastIteration) {
    if (d > 1 && g_stopRequested.load(std::memory_order_relaxed)) return false;
    if (!g_hasDeadline) return true;
    const Clock::time_point now = Clock::now();
    if (now >= g_deadline) return false;
    return d == 1 || !completed || next_iteration_fits(lastIteration, whole_ms(g_deadline - now));
}

// Re-searches with a widening window until the score lands inside it; nodes sums all tries.
SearchResult aspiration_search(Board& board, int depth, int previous) {
    AspirationWindow window = first_window(previous);
    std::uint64_t nodes = 0;
    for (;;) {
        SearchResult r = search_root(board, depth, static_cast<int>(window.alpha), static_cast<int>(window.beta), nullptr);
        nodes += r.nodes;
        r.nodes = nodes;
        if (g_abort || !widen_window(window, previous, r.score)) return r;
    }
}

// The answer when no iteration completed: the first legal move, or the score of a finished game.
void fill_fallback(Board& board, SearchResult& result) {
    ScoredMove moves[MAX_MOVES] = {};
    const int count = generate_legal_in_full_history(board, moves);
    result.score = count == 0 && board.checkers() ? -SCORE_MATE : 0;
    if (count > 0) result.bestMove = moves[0].move;
}

}  // namespace

bool next_iteration_fits(std::chrono::nanoseconds lastIteration, std::int64_t remainingMs) {
    // Iterations under a millisecond say nothing about the next one.
    if (lastIteration <= std::chrono::nanoseconds(999999)) return true;
    return std::int64_t{g_config.time_predictive_growth_factor} * whole_ms(lastIteration) <= remainingMs;
}

SearchResult iterative_deepening(Board& board, const SearchLimits& limits, const ProgressCallback& callback) {
    g_hasDeadline = false;
    g_abort = false;
    const Clock::time_point start = Clock::now();
    set_deadline(board, limits);
    // Nothing can be searched on a full history: the fallback's first legal move answers.
    const int maxDepth = game_history_full(board) ? 0 : limits.depth >= 1 ? limits.depth : DEFAULT_MAX_DEPTH;

    SearchResult result;
    bool completed = false;
    Clock::duration lastIteration{};
    for (int d = 1; d <= maxDepth; ++d) {
        if (!time_for_iteration(d, completed, lastIteration)) break;
        const Clock::time_point iterationStart = Clock::now();
        SearchResult r = completed && std::abs(result.score) <= MATE_BOUND
                             ? aspiration_search(board, d, result.score)
                             : search_root(board, d, -SCORE_INFINITE, SCORE_INFINITE, nullptr);
        const Clock::time_point iterationEnd = Clock::now();
        if (g_abort) break;
        r.depth = d;
        r.timeMs = static_cast<std::uint64_t>(whole_ms(iterationEnd - start));
        result = std::move(r);
        completed = true;
        lastIteration = iterationEnd - iterationStart;
        if (callback) callback(result);
        if (std::abs(result.score) > MATE_BOUND) break;
        if (d == maxDepth) break;  // ++d would overflow at the largest limit
    }

    g_hasDeadline = false;
    if (!completed) fill_fallback(board, result);
    return result;
}

}  // namespace quarvel
