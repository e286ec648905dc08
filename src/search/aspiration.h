#pragma once

#include <cstdint>

namespace quarvel {

// An aspiration window around the previous iteration's score, in 64 bits so that
// no configured delta can wrap.
struct AspirationWindow {
    std::int64_t alpha;
    std::int64_t beta;
    std::int64_t delta;  // half-width, at most 2 x SCORE_INFINITE
};

// The first window around previous, half-width aspiration_initial_delta (at least 1).
AspirationWindow first_window(int previous);

// After a search that scored s (clamped to the mate range) outside the window: widens the
// failing side around previous. Returns false when s lay inside, leaving the window alone.
bool widen_window(AspirationWindow& window, int previous, int s);

}  // namespace quarvel
