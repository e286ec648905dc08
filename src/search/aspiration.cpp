/*
 * Builds and widens aspiration windows around the previous iteration's score. first_window opens a
 * symmetric window. After each search that fell outside it, widen_window grows the half-width by
 * about half and moves only the side that failed, with both bounds kept within plus or minus
 * SCORE_INFINITE.
 */
#include "search/aspiration.h"

#include <algorithm>

#include "board/scores.h"
#include "config/engine_config.h"

namespace quarvel {

namespace {

constexpr std::int64_t MAX_DELTA = 2 * std::int64_t{SCORE_INFINITE};

std::int64_t lower_bound_of(int previous, std::int64_t delta) {
    return std::max<std::int64_t>(previous - delta, -SCORE_INFINITE);
}

std::int64_t upper_bound_of(int previous, std::int64_t delta) {
    return std::min<std::int64_t>(previous + delta, SCORE_INFINITE);
}

}  // namespace

AspirationWindow first_window(int previous) {
    const std::int64_t delta = std::clamp<std::int64_t>(g_config.aspiration_initial_delta, 1, MAX_DELTA);
    return {lower_bound_of(previous, delta), upper_bound_of(previous, delta), delta};
}

bool widen_window(AspirationWindow& window, int previous, int s) {
    const std::int64_t score = std::clamp(s, -SCORE_MATE, SCORE_MATE);
    if (window.alpha < score && score < window.beta) return false;
    // The +1 keeps a half-width of 1 growing: 1 becomes 2, then 4, then 7, and so on until
    // MAX_DELTA stops it.
    window.delta = std::min(window.delta + window.delta / 2 + 1, MAX_DELTA);
    if (score <= window.alpha)
        window.alpha = lower_bound_of(previous, window.delta);
    else
        window.beta = upper_bound_of(previous, window.delta);
    return true;
}

}  // namespace quarvel
