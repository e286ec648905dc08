/*
 * Fixed score scale and sentinels; SCORE_INFINITE sits one above SCORE_MATE.
 */
#pragma once

namespace quarvel {

constexpr int SCORE_INFINITE = 30001;
constexpr int SCORE_MATE = 30000;
constexpr int MATE_BOUND = 29753;
constexpr int EVAL_NONE = 32000;
constexpr int TB_WIN_SCORE = 20000;
constexpr int MAX_PLY = 246;

}  // namespace quarvel
