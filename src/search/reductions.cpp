/*
 * Computes how much depth the null-move and late-move searches give up, with the formula chosen by
 * configuration: fixed, depth-scaled or logarithmic. The logarithms of move counts and depths are
 * tabulated once at static initialisation. logarithmic_reduction and the ln_move and ln_depth
 * accessors both read these tables.
 */
#include "search/reductions.h"

#include <array>
#include <cmath>

#include "board/scores.h"
#include "config/engine_config.h"

namespace quarvel {

namespace {

template <int N>
std::array<double, N> log_table() {
    std::array<double, N> t{};
    // Starts at 1, so entry 0 stays 0 where the logarithm is undefined.
    for (int i = 1; i < N; ++i) t[i] = std::log(static_cast<double>(i));
    return t;
}

const std::array<double, 256> ln_move_table = log_table<256>();
const std::array<double, MAX_PLY> ln_depth_table = log_table<MAX_PLY>();

int logarithmic_reduction(int d, int n) {
    const EngineConfig& c = g_config;
    const double a = c.lmr_loglog_a_permille / 1000.0;
    const double b = c.lmr_loglog_b_permille / 1000.0;
    const double cc = c.lmr_loglog_c_permille / 1000.0;
    const double dd = c.lmr_loglog_d_permille / 1000.0;
    // Indices are clamped to the table ends, so larger depths and move counts reuse the last
    // logarithm.
    const double lnD = ln_depth_table[d < MAX_PLY - 1 ? d : MAX_PLY - 1];
    const double lnM = ln_move_table[n < 255 ? n : 255];
    // Computes a + b·lnD + c·lnM + d·lnM·lnD, each coefficient being a permille setting over 1000.
    // E.g. a=0.5, d=0.5, b=c=0 at depth 8, move 10: 0.5 + 0.5·2.079·2.303 ≈ 2.89, which rounds to
    // 3.
    const double t1 = std::fma(b, lnD, a);
    const double t2 = std::fma(cc, lnM, t1);
    const double t3 = std::fma(lnM, lnD * dd, t2);
    const double r = std::round(t3);  // halves away from zero
    return r < 0 ? 0 : static_cast<int>(r);
}

}  // namespace

int null_move_reduction(int d) {
    switch (g_config.null_move_dynamic_enabled) {
        // E.g. d=12 gives 12/3+1 = 5; up to depth 8 it is always 3.
        case 2: return d <= 8 ? 3 : d / 3 + 1;
        case 1: return d <= 8 ? 3 : d / 3;
        default: return g_config.null_move_reduction < 0 ? 0 : g_config.null_move_reduction;
    }
}

int late_move_reduction(int d, int n) {
    const EngineConfig& c = g_config;
    switch (c.lmr_dynamic_enabled) {
        case 4: return d <= 8 ? 3 : d / 6 + 2;
        case 5: return logarithmic_reduction(d, n);
        case 1: return d <= 8 ? 3 : d / 3 + 1;
        default:
            return n > c.lmr_reduction_high_movecount_threshold && d >= c.lmr_reduction_high_depth_threshold
                       ? c.lmr_reduction_high
                       : c.lmr_reduction_base;
    }
}

// Unclamped, unlike the internal lookup: n must lie in 0..255 and d in 0..MAX_PLY-1.
double ln_move(int n) { return ln_move_table[n]; }
double ln_depth(int d) { return ln_depth_table[d]; }

}  // namespace quarvel
