#pragma once

#include "board/scores.h"
#include "config/engine_config.h"

namespace quarvel {

// Razoring: a shallow node whose static score trails alpha by the margin is checked
// with a quiescence search.
inline bool razor_applies(int staticEval, int d, int alpha) {
    return alpha >= -MATE_BOUND && staticEval + g_config.razor_margin_per_depth * d < alpha;
}

// Reverse futility: the node fails high with staticEval minus this margin when that reaches beta.
inline int reverse_futility_margin(int d, bool improving) {
    return g_config.rfp_margin_per_depth * d - (improving ? g_config.rfp_improving_margin_reduction : 0);
}

// Late-move pruning: from this many searched moves on, quiet moves are skipped.
inline int late_move_limit(int d) { return g_config.lmp_depth_mult * d * d + g_config.lmp_base; }

// Futility: a quiet move cannot lift a node whose static score plus this margin stays at alpha.
inline int futility_margin(int d) { return g_config.futility_margin_per_depth * d; }

}  // namespace quarvel
