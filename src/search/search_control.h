#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace quarvel {

// Set by the command thread; the search only reads it.
extern std::atomic<bool> g_stopRequested;
// Written and read by the searching thread only.
extern bool g_abort;
extern std::chrono::steady_clock::time_point g_deadline;
extern bool g_hasDeadline;
// Master switch of the selective search; changed only while no search runs.
extern bool g_pruningEnabled;

// The search looks at the stop request and the clock at least this often (in nodes, minus one).
constexpr std::int32_t MAX_TIME_CHECK_NODE_MASK = 65535;

// True when the search must unwind now: polled every time_check_node_mask + 1 nodes
// (a mask outside 0..MAX_TIME_CHECK_NODE_MASK counts as that maximum).
bool time_check(std::uint64_t nodes);

// The abort convention: true when the search is unwinding or must start to now.
inline bool poll_abort(std::uint64_t nodes) {
    if (g_abort) return true;
    if (time_check(nodes)) g_abort = true;
    return g_abort;
}

bool pruning_enabled();
void set_pruning_enabled(bool enabled);
void request_stop();

}  // namespace quarvel
