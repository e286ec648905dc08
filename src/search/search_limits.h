#pragma once

#include <cstdint>

namespace quarvel {

// What bounds one search. Times in milliseconds, -1 when not given.
struct SearchLimits {
    int depth = 0;  // below 1: the default iteration limit
    std::int64_t movetime = -1;
    std::int64_t wtime = -1;
    std::int64_t btime = -1;
    std::int64_t winc = 0;
    std::int64_t binc = 0;
    int movestogo = 0;  // 0: not given
};

// False for a search that only "stop" ends (or, below 1, the default iteration limit).
inline bool has_depth_or_time_limit(const SearchLimits& limits) {
    return limits.depth >= 1 || limits.movetime >= 0 || limits.wtime >= 0 || limits.btime >= 0;
}

}  // namespace quarvel
