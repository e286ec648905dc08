#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_context.h"
#include "search/tt.h"

namespace quarvel {

// What the node search hands its move loop.
struct NodeFrame {
    Board& board;
    int d;  // depth after internal iterative reduction
    int alpha0;
    int beta;
    int ply;
    std::uint64_t& nodes;
    SearchContext& context;
    int extensions;
    Move excludedMove;
    Move prevMove;
    bool inCheck;
    int staticEval;  // not set in check
    Move ttMove;
    bool ttHit;
    TTEntry ttEntry;  // the slot as the probe found it
    ScoredMove* moves;
    int count;
};

struct LoopResult {
    int best;
    Move bestMove;
    bool aborted;
    bool verificationStored;  // a singular verification search stored its bound in the node's slot
};

// The node's moves in order: pruning, extensions, reductions, child searches, cut-off updates.
LoopResult search_moves(NodeFrame& node);

}  // namespace quarvel
