#pragma once

#include <string>

#include "board/types.h"

namespace quarvel {

// UCI text of a move: "e2e4", "e7e8q"; MOVE_NONE gives "a1a1".
std::string move_to_uci(Move m);

}  // namespace quarvel
