#pragma once

namespace quarvel::test {

// How many times more wall-clock time the engine under test may need than a
// Release build: tests that play on a clock scale it by this, so a sanitizer's
// slowdown on a busy machine is not taken for a time loss.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int SANITIZER_SLOWDOWN = 10;
#else
constexpr int SANITIZER_SLOWDOWN = 1;
#endif

}  // namespace quarvel::test
