#pragma once

#include "eval/eval_state.h"

namespace quarvel {

// Terms 8 to 11 of the evaluation order; each checks its own switch.
void term_king_shelter(const Board& board, EvalState& st);
void term_chain_storm(const Board& board, EvalState& st);
void term_minority_attack(const Board& board, EvalState& st);
void term_king_danger(const Board& board, EvalState& st);

}  // namespace quarvel
