/*
 * Writes a move as UCI text: origin and destination square names, then a lowercase promotion
 * letter when the move promotes.
 */
#include "board/move_text.h"

namespace quarvel {

namespace {
constexpr char promoChar[4] = {'n', 'b', 'r', 'q'};
}

std::string move_to_uci(Move m) {
    std::string text = square_to_string(move_from(m)) + square_to_string(move_to(m));
    if (move_kind(m) == PROMOTION) text += promoChar[move_promo_index(m)];
    return text;
}

}  // namespace quarvel
