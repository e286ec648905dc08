#include "search/search_control.h"

#include <algorithm>

#include "config/engine_config.h"

namespace quarvel {

std::atomic<bool> g_stopRequested{false};
bool g_abort = false;
std::chrono::steady_clock::time_point g_deadline{};
bool g_hasDeadline = false;
bool g_pruningEnabled = true;

bool time_check(std::uint64_t nodes) {
    // A configured mask may make polls rarer, never so rare that "stop" or the
    // deadline go unseen. Read unsigned, a negative mask is huge, so one bound
    // caps it like a too-large one.
    const std::uint32_t mask = std::min(static_cast<std::uint32_t>(g_config.time_check_node_mask),
                                        static_cast<std::uint32_t>(MAX_TIME_CHECK_NODE_MASK));
    if ((nodes & mask) != 0) return false;
    if (g_stopRequested.load(std::memory_order_relaxed)) return true;
    return g_hasDeadline && std::chrono::steady_clock::now() >= g_deadline;
}

bool pruning_enabled() { return g_pruningEnabled; }

void set_pruning_enabled(bool enabled) { g_pruningEnabled = enabled; }

void request_stop() { g_stopRequested.store(true); }

}  // namespace quarvel
