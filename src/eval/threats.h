#pragma once

#include "eval/eval_state.h"

namespace quarvel {

// Terms 14 to 16, 20 to 22 of the evaluation order; each checks its own switch.
void term_threats(const Board& board, EvalState& st);
void term_pins(const Board& board, EvalState& st);
void term_threats_extended(const Board& board, EvalState& st);
void term_space(const Board& board, EvalState& st);
// Initiative and scaling change the endgame difference that the blend uses.
void term_initiative(const Board& board, int& egDiff);
void term_scale_factor(const Board& board, EvalState& st, int& egDiff);

}  // namespace quarvel
