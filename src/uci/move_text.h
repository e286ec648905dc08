#pragma once

// The move text lives with the board, below the test-suite runner that needs it too.
#include "board/move_text.h"
