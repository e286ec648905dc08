/*
 * Turns the mover's clock and increment into a per-move budget in milliseconds. The clock is
 * divided by an estimated number of moves to go, taken from movestogo or chosen by phase
 * (tablebase zone, opening, middlegame). The increment is added and a fixed overhead taken off.
 * When the clock is short relative to the increment, the increment less a margin becomes a floor.
 * The result is kept between MIN_MOVE_TIME_MS and the clock less the overhead.
 */
#include "search/time_allocation.h"

#include <algorithm>

#include "config/engine_config.h"
#include "eval/evaluate.h"
#include "tablebase/syzygy.h"

namespace quarvel {

namespace {

std::int64_t capped(std::int64_t ms) { return std::clamp(ms, -MAX_CLOCK_MS, MAX_CLOCK_MS); }

// On overflow it saturates toward the product's sign, so the clock comparison stays meaningful.
std::int64_t saturating_product(std::int64_t a, std::int64_t b) {
    std::int64_t p;
    if (!__builtin_mul_overflow(a, b, &p)) return p;
    return (a < 0) == (b < 0) ? INT64_MAX : INT64_MIN;
}

// Moves still to play before the clock refills, as the phase of the game suggests.
std::int64_t assumed_moves_to_go(const Board& board, std::int64_t moves) {
    const EngineConfig& c = g_config;
    const std::int64_t pieces = popcount(board.occupied);
    const std::int64_t pawns = popcount(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    // Counts all pieces, kings included, against the tablebase size plus a margin.
    if (pieces <= std::int64_t{c.time_syzygy_zone_margin} + syzygy_max_pieces()) return c.time_movestogo_syzygy_zone;
    if (compute_phase(board) >= c.time_phase_opening_min && moves <= c.time_phase_opening_max_moves &&
        pawns >= c.time_phase_opening_pawn_threshold)
        return c.time_movestogo_opening;
    return c.time_movestogo_middlegame;
}

}  // namespace

std::int64_t allocate_time(const Board& board, const SearchLimits& limits) {
    const EngineConfig& c = g_config;
    const bool white = board.sideToMove == WHITE;
    const std::int64_t t = std::max<std::int64_t>(capped(white ? limits.wtime : limits.btime), 0);
    const std::int64_t inc = capped(white ? limits.winc : limits.binc);
    const std::int64_t moves = board.ply / 2;

    std::int64_t m = assumed_moves_to_go(board, moves);
    // Beyond the long-game threshold, each further move adds one to the estimate.
    if (limits.movestogo > 0)
        m = limits.movestogo;
    else if (moves > c.time_long_game_threshold_moves)
        m += moves - c.time_long_game_threshold_moves;
    // A configured value below 1 must not divide.
    m = std::max<std::int64_t>(m, 1);

    // E.g. t=60000, inc=0, m=30: 0 + 2000 - 50 = 1950 ms.
    std::int64_t allocation = inc + t / m - MOVE_OVERHEAD_MS;
    if (t < saturating_product(c.time_critical_increment_multiplier, inc))
        allocation = std::max(allocation, std::max(inc - c.time_increment_safety_margin_ms, MIN_MOVE_TIME_MS));
    // Neither bound falls below MIN_MOVE_TIME_MS, so with t=0 the budget is 10 ms.
    return std::min(std::max(allocation, MIN_MOVE_TIME_MS), std::max(t - MOVE_OVERHEAD_MS, MIN_MOVE_TIME_MS));
}

}  // namespace quarvel
