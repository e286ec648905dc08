/*
 * Rewards each side for enemy pieces it pins: for every piece board.pinned reports for the other
 * colour, the pinning side gets a bonus by the pinned piece's type, plus an extra bonus when two
 * or more of its own pieces attack the pinned square.
 */
#include "eval/threats.h"

#include "config/engine_config.h"

namespace quarvel {

namespace {

void add_pair(EvalState& st, Color c, int mg, int eg) {
    st.mgScore[c] += mg;
    st.egScore[c] += eg;
}

void add_pin_type_bonus(EvalState& st, Color c, PieceType type) {
    const EngineConfig& cfg = g_config;
    switch (type) {
        case KNIGHT: add_pair(st, c, cfg.pin_knight_bonus_mg, cfg.pin_knight_bonus_eg); break;
        case BISHOP: add_pair(st, c, cfg.pin_bishop_bonus_mg, cfg.pin_bishop_bonus_eg); break;
        case ROOK: add_pair(st, c, cfg.pin_rook_bonus_mg, cfg.pin_rook_bonus_eg); break;
        case QUEEN: add_pair(st, c, cfg.pin_queen_bonus_mg, cfg.pin_queen_bonus_eg); break;
        // Pawns and any other type get no type bonus, though the attacker check below still
        // applies.
        default: break;
    }
}

}  // namespace

void term_pins(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.pins_enabled) return;
    for (Color c = WHITE; c <= BLACK; ++c) {
        Bitboard pinned = board.pinned(c ^ 1);
        while (pinned) {
            const Square s = pop_lsb(pinned);
            add_pin_type_bonus(st, c, type_of(board.mailbox[s]));
            // attackers_to covers both colours, so it is masked with c's pieces.
            if (popcount(board.attackers_to(s, board.occupied) & board.byColor[c]) >= 2)
                add_pair(st, c, cfg.pin_attacked_bonus_mg, cfg.pin_attacked_bonus_eg);
        }
    }
}

}  // namespace quarvel
