#pragma once

#include <istream>
#include <string>
#include <vector>

#include "board/board.h"
#include "search/search_limits.h"

namespace quarvel {

// The limits named by the words after "go". A value that does not begin with a
// number is reported on standard error and skipped with its keyword; a number
// beyond its field's range becomes the nearest bound. Other words change nothing.
SearchLimits parse_go_limits(const std::vector<std::string>& words);

// "go": refused during a search; "perft <depth>" is answered on this thread,
// anything else starts a search on the search thread.
void cmd_go(Board& board, std::istream& words);

}  // namespace quarvel
