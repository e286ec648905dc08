#pragma once

#include <atomic>

namespace quarvel {

// Set from the start of a search thread until it has chosen its move; while it is
// set the command loop leaves the board, the parameters and the table alone.
inline std::atomic<bool> g_searching{false};

}  // namespace quarvel
