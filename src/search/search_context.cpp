#include "search/search_context.h"

#include <algorithm>
#include <cstring>

namespace quarvel {

void reset_context(SearchContext& context) {
    // A plain record of integers: one block fill, then the evaluation rows.
    std::memset(&context, 0, sizeof context);
    std::fill(std::begin(context.staticEval), std::end(context.staticEval), EVAL_NONE);
}

void record_pv(SearchContext& context, int ply, Move m, bool childHasLine) {
    Move* row = context.pv[ply];
    row[0] = m;
    int length = 1;
    if (childHasLine) {
        const int childLength = context.pvLength[ply + 1];
        std::copy(context.pv[ply + 1], context.pv[ply + 1] + childLength, row + 1);
        length += childLength;
    }
    context.pvLength[ply] = length;
}

}  // namespace quarvel
