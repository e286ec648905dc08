/*
 * Gathers the engine's tunable numbers into one struct of 32-bit integers with their defaults, and
 * declares the shared instance g_config that the evaluation reads through references. Scalar
 * defaults come from member initialisers. The twelve piece-square tables start zeroed, and the
 * constexpr constructor copies them in from default_psts.h, so a default object is complete at
 * compile time. A size check holds the layout to a flat run of integers.
 */
#pragma once

#include <cstdint>

#include "config/default_psts.h"

namespace quarvel {

// Every tunable weight, switch, margin and limit of the engine, one plain block of
// 32-bit integers. Readers take members by name; the configuration file reaches the
// keyed ones through the field registry.
struct EngineConfig {
    // Material values
    std::int32_t material_pawn = 100;
    // set_piece_values passes pawn, rook and queen through unchanged but moves knight and bishop
    // by the pawn-count terms below, so these two values hold only with all sixteen pawns on the
    // board.
    std::int32_t material_knight = 336;
    std::int32_t material_bishop = 310;
    std::int32_t material_rook = 503;
    std::int32_t material_queen = 1005;

    // Move ordering
    std::int32_t capture_margin_tiered_enabled = 1;
    std::int32_t capture_margin_low = -15;
    std::int32_t capture_margin_high = -30;
    std::int32_t capture_margin_value_threshold = 350;
    std::int32_t countermove_enabled = 1;
    std::int32_t countermove_bonus_score = 850000;
    std::int32_t capture_history_enabled = 1;
    std::int32_t recapture_bonus = 50000;
    std::int32_t recapture_bonus_disabled_in_opening = 1;
    std::int32_t history_malus_enabled = 1;
    std::int32_t king_threat_bonus_enabled = 13;
    std::int32_t king_threat_bonus_score = 30000;
    std::int32_t king_threat_bonus_score_heavy_noncheck = 10000;
    std::int32_t king_threat_bonus_score_zone_imbalance = 0;
    std::int32_t king_threat_bonus_score_middlegame_check = 5000;
    std::int32_t king_threat_bonus_score_middlegame_check_v10 = 10000;
    std::int32_t king_threat_malus_v11 = -5000;
    std::int32_t king_threat_bonus_light_v13 = 10000;
    std::int32_t king_threat_material_imbalance_threshold = 400;

    // Pawn-count material adjustment
    std::int32_t kaufman_enabled = 1;
    // With the adjustment enabled, k = kaufman_pawn_base minus the pawns on the board. Knights
    // lose and bishops gain the per-pawn amount times k. With 8 pawns left, k = 8, so a knight
    // counts 336 − 48 = 288 and a bishop 310 + 48 = 358. A count above the base makes k negative
    // and reverses both shifts.
    std::int32_t kaufman_pawn_base = 16;
    std::int32_t kaufman_knight_per_missing_pawn = 6;
    std::int32_t kaufman_bishop_per_missing_pawn = 6;

    // Piece-square tables
    std::int32_t pst_pawn_mg[64] = {};
    std::int32_t pst_pawn_eg[64] = {};
    std::int32_t pst_knight_mg[64] = {};
    std::int32_t pst_knight_eg[64] = {};
    std::int32_t pst_bishop_mg[64] = {};
    std::int32_t pst_bishop_eg[64] = {};
    std::int32_t pst_rook_mg[64] = {};
    std::int32_t pst_rook_eg[64] = {};
    std::int32_t pst_queen_mg[64] = {};
    std::int32_t pst_queen_eg[64] = {};
    std::int32_t pst_king_mg[64] = {};
    std::int32_t pst_king_eg[64] = {};

    // Selective search
    std::int32_t null_move_reduction = 2;
    std::int32_t null_move_enabled = 1;
    std::int32_t null_move_dynamic_enabled = 2;
    std::int32_t rfp_max_depth = 6;
    std::int32_t rfp_enabled = 1;
    std::int32_t rfp_margin_per_depth = 90;
    std::int32_t rfp_improving_margin_reduction = 45;
    std::int32_t futility_max_depth = 6;
    std::int32_t futility_enabled = 1;
    std::int32_t exclude_checks_from_pruning_enabled = 1;
    std::int32_t pv_node_protection_enabled = 1;
    std::int32_t null_move_eval_filter_enabled = 1;
    std::int32_t futility_margin_per_depth = 100;
    std::int32_t razor_max_depth = 3;
    std::int32_t razor_margin_per_depth = 200;
    std::int32_t razor_enabled = 1;
    std::int32_t lmr_min_depth = 3;
    std::int32_t lmr_min_move_index = 3;
    std::int32_t lmr_enabled = 1;
    std::int32_t lmr_reduction_base = 1;
    std::int32_t lmr_reduction_high_depth_threshold = 6;
    std::int32_t lmr_reduction_high_movecount_threshold = 8;
    std::int32_t lmr_reduction_high = 2;
    std::int32_t lmr_dynamic_enabled = 5;
    std::int32_t lmr_loglog_a_permille = 300;
    std::int32_t lmr_loglog_b_permille = -200;
    std::int32_t lmr_loglog_c_permille = -300;
    std::int32_t lmr_loglog_d_permille = 800;
    std::int32_t iir_enabled = 1;
    std::int32_t iir_min_depth = 4;

    // Aspiration window
    std::int32_t aspiration_initial_delta = 20;

    // Evaluation weights, first block
    std::int32_t pawn_structure_enabled = 1;
    std::int32_t isolated_pawn_penalty_mg = 15;
    std::int32_t isolated_pawn_penalty_eg = 1;
    std::int32_t doubled_pawn_penalty_mg = 3;
    std::int32_t doubled_pawn_penalty_eg = 25;
    std::int32_t doubled_pawn_locked_penalty_mg = 5;
    std::int32_t doubled_pawn_locked_penalty_eg = 8;
    std::int32_t backward_pawn_penalty_mg = 5;
    std::int32_t backward_pawn_penalty_eg = 3;
    std::int32_t passed_pawn_bonus_mg[8] = {0, -28, -23, -9, -16, -55, -49, 0};
    std::int32_t passed_pawn_bonus_eg[8] = {0, -27, -32, -7, 17, 81, 130, 0};
    std::int32_t passed_pawn_free_bonus_mg = 5;
    std::int32_t passed_pawn_free_bonus_eg = 34;
    std::int32_t passed_pawn_supported_bonus_mg = 12;
    std::int32_t passed_pawn_supported_bonus_eg = 9;
    std::int32_t passed_pawn_connected_bonus_mg = -2;
    std::int32_t passed_pawn_connected_bonus_eg = 11;
    std::int32_t passed_pawn_outside_bonus_mg = -4;
    std::int32_t passed_pawn_outside_bonus_eg = 15;
    std::int32_t passed_pawn_candidate_bonus_mg = -7;
    std::int32_t passed_pawn_candidate_bonus_eg = -3;
    std::int32_t passed_pawn_king_distance_weight_eg = 11;
    std::int32_t mobility_enabled = 1;
    std::int32_t mobility_knight_mg = 6;
    std::int32_t mobility_knight_eg = 6;
    std::int32_t mobility_bishop_mg = 8;
    std::int32_t mobility_bishop_eg = -2;
    std::int32_t mobility_rook_mg = 2;
    std::int32_t mobility_rook_eg = 3;
    std::int32_t mobility_queen_mg = 3;
    std::int32_t mobility_queen_eg = 1;
    std::int32_t rook_open_files_enabled = 1;
    std::int32_t rook_open_file_bonus_mg = 34;
    std::int32_t rook_open_file_bonus_eg = 11;
    std::int32_t rook_semi_open_file_bonus_mg = 26;
    std::int32_t rook_semi_open_file_bonus_eg = -14;
    std::int32_t pins_enabled = 1;
    std::int32_t pin_knight_bonus_mg = 17;
    std::int32_t pin_knight_bonus_eg = 54;
    std::int32_t pin_bishop_bonus_mg = 3;
    std::int32_t pin_bishop_bonus_eg = 60;
    std::int32_t pin_rook_bonus_mg = 93;
    std::int32_t pin_rook_bonus_eg = -104;
    std::int32_t pin_queen_bonus_mg = 77;
    std::int32_t pin_queen_bonus_eg = -104;
    std::int32_t pin_attacked_bonus_mg = -13;
    std::int32_t pin_attacked_bonus_eg = 46;
    std::int32_t king_shelter_enabled = 1;
    std::int32_t king_shelter_bonus_per_pawn = 2;
    std::int32_t king_open_file_penalty = 17;
    std::int32_t king_storm_penalty_base = 2;
    std::int32_t king_storm_penalty_per_rank_away = 9;
    std::int32_t chain_storm_enabled = 1;
    std::int32_t chain_storm_bonus_base = 20;
    std::int32_t chain_storm_bonus_per_rank_away = 3;
    std::int32_t chain_storm_no_queen_reduction_pct = 40;
    std::int32_t chain_storm_no_rook_reduction_pct = 30;
    std::int32_t king_safety_no_queen_blocked_reduction_pct = 30;
    std::int32_t minority_attack_enabled = 1;
    std::int32_t minority_attack_bonus_per_rank_mg = 4;
    std::int32_t minority_attack_bonus_per_rank_eg = 2;
    std::int32_t king_danger_enabled = 1;
    // term_king_danger adds one weight per recorded knight, bishop, rook or queen whose attacks
    // touch the enemy king's zone (the king square plus its neighbours). The negative slider
    // defaults make such aiming pieces lower the danger.
    std::int32_t king_danger_weight_knight = 18;
    std::int32_t king_danger_weight_bishop = -3;
    std::int32_t king_danger_weight_rook = -7;
    std::int32_t king_danger_weight_queen = -3;
    // A slider that misses the zone, but would reach it once its own pieces inside its attack set
    // are lifted, adds its weight divided by this. Zero or below turns that x-ray term off instead
    // of dividing by zero.
    std::int32_t king_danger_xray_divisor = 1;
    // Added once per check square that the piece type reaches from the attacker's side, that holds
    // none of the attacker's pieces and that the defender does not attack.
    std::int32_t king_danger_safe_check_knight = 116;
    std::int32_t king_danger_safe_check_bishop = 44;
    std::int32_t king_danger_safe_check_rook = 72;
    std::int32_t king_danger_safe_check_queen = 39;
    // Added for each defended check square that some zone-guarding piece of the defender also
    // attacks, once for every piece type whose check squares include it.
    std::int32_t king_danger_deflection_bonus = 15;
    // Applied when the attacking side has no queen: danger 200 becomes 65·200/100 = 130. The two
    // scales below then split it with truncating division: 130·77/100 = 100 middlegame and
    // 130·27/100 = 35 endgame.
    std::int32_t king_danger_no_queen_reduction_pct = 35;
    std::int32_t king_danger_scale_mg_pct = 77;
    std::int32_t king_danger_scale_eg_pct = 27;

    // Time allocation
    std::int32_t time_long_game_threshold_moves = 60;
    std::int32_t time_critical_increment_multiplier = 3;
    std::int32_t time_increment_safety_margin_ms = 20;
    std::int32_t time_predictive_growth_factor = 3;
    std::int32_t time_phase_opening_min = 22;
    std::int32_t time_phase_opening_max_moves = 12;
    std::int32_t time_phase_opening_pawn_threshold = 15;
    std::int32_t time_syzygy_zone_margin = 4;
    std::int32_t time_movestogo_opening = 60;
    std::int32_t time_movestogo_syzygy_zone = 40;
    std::int32_t time_movestogo_middlegame = 20;

    // Clock polling
    std::int32_t time_check_node_mask = 127;

    // Evaluation weights, second block
    std::int32_t threats_enabled = 1;
    std::int32_t threat_by_pawn_minor_bonus = 17;
    std::int32_t threat_by_pawn_major_bonus = 4;
    std::int32_t hanging_piece_penalty_pct = 20;
    std::int32_t threats_extended_enabled = 1;
    std::int32_t threat_by_king_bonus = -7;
    std::int32_t restricted_piece_bonus_mg = -8;
    std::int32_t restricted_piece_bonus_eg = 16;
    std::int32_t threat_safe_pawn_push_bonus = 12;
    std::int32_t threat_fork_queen_knight_bonus = 8;
    std::int32_t threat_fork_queen_bishop_rook_bonus = 5;
    std::int32_t space_enabled = 1;
    std::int32_t space_bonus_per_square = 2;
    // term_initiative adds this to the endgame difference in the leader's direction when pawns
    // stand on both files a–d and files e–h. +50 becomes +83 and −50 becomes −83, while an exact 0
    // is left alone.
    std::int32_t initiative_enabled = 1;
    std::int32_t initiative_both_flanks_bonus = 33;
    std::int32_t bishop_pair_bonus_mg = 77;
    std::int32_t bishop_pair_bonus_eg = 3;
    std::int32_t knight_pair_penalty_mg = -28;
    std::int32_t knight_pair_penalty_eg = 43;
    std::int32_t rook_pair_penalty_mg = -4;
    std::int32_t rook_pair_penalty_eg = -1;
    std::int32_t imbalance_rook_bishop_vs_queen_mg = 2;
    std::int32_t imbalance_rook_bishop_vs_queen_eg = -59;
    std::int32_t imbalance_rook_knight_vs_queen_mg = 78;
    std::int32_t imbalance_rook_knight_vs_queen_eg = 9;
    std::int32_t imbalance_two_knights_bishop_vs_queen_mg = 221;
    std::int32_t imbalance_two_knights_bishop_vs_queen_eg = 233;
    std::int32_t imbalance_two_bishops_knight_vs_queen_mg = 226;
    std::int32_t imbalance_two_bishops_knight_vs_queen_eg = 235;
    std::int32_t imbalance_bishop_pawn_vs_rook_mg = -4;
    std::int32_t imbalance_bishop_pawn_vs_rook_eg = 10;
    std::int32_t outposts_enabled = 1;
    std::int32_t outpost_knight_bonus_mg = 32;
    std::int32_t outpost_knight_bonus_eg = 20;
    std::int32_t outpost_bishop_bonus_mg = -19;
    std::int32_t outpost_bishop_bonus_eg = 27;
    std::int32_t rook_target_files_enabled = 1;
    std::int32_t rook_target_file_bonus_mg = 40;
    std::int32_t rook_target_file_bonus_eg = 14;
    std::int32_t king_infiltration_enabled = 1;
    std::int32_t king_infiltration_rook_bonus_mg = 28;
    std::int32_t king_infiltration_rook_bonus_eg = -7;
    std::int32_t king_infiltration_queen_bonus_mg = 13;
    std::int32_t king_infiltration_queen_bonus_eg = 34;
    std::int32_t threat_see_enabled = 1;
    std::int32_t threat_see_penalty_pct = 5;

    // Singular extensions
    std::int32_t singular_extensions_enabled = 1;
    std::int32_t singular_min_depth = 8;
    std::int32_t singular_margin_per_depth = 2;
    std::int32_t singular_reduction_divisor = 2;

    // Endgame scaling
    std::int32_t scale_factor_enabled = 1;
    std::int32_t opposite_bishop_scale_pct = 36;

    // Lazy evaluation
    std::int32_t lazy_eval_enabled = 1;
    std::int32_t lazy_eval_tier2_enabled = 1;
    // With lazy_eval_enabled and the second tier on, evaluate returns the partial score after pawn
    // structure when it lies beyond alpha or beta by this plus 11 per phase unit below 24. At
    // phase 10 that margin is 150 + 14·11 = 304.
    std::int32_t lazy_eval_margin_min = 150;
    std::int32_t lazy_eval_margin_per_missing_phase = 11;
    // Both lazy tiers are skipped below this phase, so positions with little material always get
    // the full evaluation.
    std::int32_t lazy_eval_min_phase = 10;
    // Off by default. When on, the exit comes straight after material and tables, before the pawn
    // entry is fetched, with margin 300 + 16 per missing phase unit + 11 per pawn under sixteen.
    // Phase 20 with 12 pawns gives 300 + 64 + 44 = 408.
    std::int32_t lazy_eval_tier1_enabled = 0;
    std::int32_t lazy_eval_tier1_margin_min = 300;
    std::int32_t lazy_eval_tier1_margin_per_missing_phase = 16;
    std::int32_t lazy_eval_tier1_margin_per_missing_pawn = 11;

    // Late-move pruning
    std::int32_t late_move_pruning_enabled = 1;
    std::int32_t lmp_max_depth = 8;
    std::int32_t lmp_base = 3;
    std::int32_t lmp_depth_mult = 2;

    // Tablebase probing
    std::int32_t syzygy_probe_depth = 1;

    // Configuration loading
    std::int32_t auto_rescale_on_load = 0;

    // Being constexpr lets g_config be constant-initialised with these values. Each of the 64
    // squares is copied from the matching default table, so those tables must hold at least 64
    // entries.
    constexpr EngineConfig() {
        for (int sq = 0; sq < 64; ++sq) {
            pst_pawn_mg[sq] = pstPawnMg[sq];
            pst_pawn_eg[sq] = pstPawnEg[sq];
            pst_knight_mg[sq] = pstKnightMg[sq];
            pst_knight_eg[sq] = pstKnightEg[sq];
            pst_bishop_mg[sq] = pstBishopMg[sq];
            pst_bishop_eg[sq] = pstBishopEg[sq];
            pst_rook_mg[sq] = pstRookMg[sq];
            pst_rook_eg[sq] = pstRookEg[sq];
            pst_queen_mg[sq] = pstQueenMg[sq];
            pst_queen_eg[sq] = pstQueenEg[sq];
            pst_king_mg[sq] = pstKingMg[sq];
            pst_king_eg[sq] = pstKingEg[sq];
        }
    }
};

// Twelve tables of 64 take 768 of the 995 integers and the two passed-pawn arrays 16 more. Adding,
// removing or resizing any member breaks the build until this count is updated.
static_assert(sizeof(EngineConfig) == 995 * sizeof(std::int32_t),
              "EngineConfig must stay a flat block of 995 integers");

// The shared configuration defined in engine_config.cpp. evaluate and its helpers read it through
// references, not copies.
extern EngineConfig g_config;

}  // namespace quarvel
