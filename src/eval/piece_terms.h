#pragma once

#include "eval/eval_state.h"

namespace quarvel {

// Term 5: pawn-structure penalties, passed pawns and candidates.
void term_pawn_structure(const Board& board, EvalState& st);

// Term 7, applied to each piece during the attack pass.
void add_mobility(EvalState& st, Color c, PieceType type, Bitboard attacks);
void add_rook_file(const Board& board, EvalState& st, Color c, Square s);

// Terms 12, 13, 17, 18 and 19.
void term_piece_pairs(const Board& board, EvalState& st);
void term_imbalances(const Board& board, EvalState& st);
void term_outposts(const Board& board, EvalState& st);
void term_rook_target_files(const Board& board, EvalState& st);
void term_king_infiltration(const Board& board, EvalState& st);

}  // namespace quarvel
