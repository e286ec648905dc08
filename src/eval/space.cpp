#include "eval/threats.h"

#include "config/engine_config.h"

namespace quarvel {

namespace {

// c2-f4 for White, c5-f7 for Black: the room behind each side's pawn front.
constexpr Bitboard spaceRegion[2] = {0x3c3c3c00ULL, 0x3c3c3c00000000ULL};

}  // namespace

void term_space(const Board&, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.space_enabled) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        const int n = popcount(spaceRegion[c] & ~st.pawn->pawnAttacks[c ^ 1]);
        st.mgScore[c] += cfg.space_bonus_per_square * n * st.phase / 24;
    }
}

}  // namespace quarvel
