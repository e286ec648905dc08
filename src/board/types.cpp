/*
 * Converts squares to and from two-letter names such as "e4"; NO_SQUARE prints as "-", and any
 * text that is not a valid name reads as NO_SQUARE.
 */
#include "board/types.h"

namespace quarvel {

std::string square_to_string(Square s) {
    if (s == NO_SQUARE) return "-";
    return {static_cast<char>('a' + file_of(s)), static_cast<char>('1' + rank_of(s))};
}

Square string_to_square(const std::string& text) {
    if (text.size() != 2) return NO_SQUARE;
    if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return NO_SQUARE;
    return make_square(text[0] - 'a', text[1] - '1');
}

}  // namespace quarvel
