#pragma once

#include <string>
#include <vector>

#include "board/board.h"

namespace quarvel {

// The words after "go". When they hold "perft" followed by a depth word, the divide
// listing is written (or the depth word is reported when it is no 32-bit number) and
// true comes back; otherwise nothing happens and the result is false.
bool serve_go_perft(Board& board, const std::vector<std::string>& words);

}  // namespace quarvel
