/*
 * Scores and sorts a node's moves for the search. The table move comes first, then captures by
 * exchange value with a good or bad offset plus capture history, then the two killers and the
 * counter-move. Other quiet moves are ranked by history plus an optional king-threat term chosen
 * by a numeric mode. The facts that rule needs are computed at most once per list, and only when a
 * plain quiet move reaches them. The king-threat, opening-phase, symmetry and material helpers are
 * public and also feed the search's pruning exemption.
 */
#include "search/move_ordering.h"

#include <algorithm>

#include "board/see.h"
#include "config/engine_config.h"
#include "search/move_facts.h"

namespace quarvel {

namespace {

// The configured value of each type from pawn to queen; the king is worth nothing here.
constexpr std::int32_t EngineConfig::*MATERIAL[] = {nullptr,
                                                     &EngineConfig::material_pawn,
                                                     &EngineConfig::material_knight,
                                                     &EngineConfig::material_bishop,
                                                     &EngineConfig::material_rook,
                                                     &EngineConfig::material_queen};

// Types outside PAWN to QUEEN, the king included, give 0, so only the filled entries of MATERIAL
// are read.
int material_value(PieceType type) { return type >= PAWN && type <= QUEEN ? g_config.*MATERIAL[type] : 0; }

int minors_and_majors(const Board& board, Color c) {
    return popcount(board.pieces[c][KNIGHT] | board.pieces[c][BISHOP] | board.pieces[c][ROOK] |
                    board.pieces[c][QUEEN]);
}

bool has_heavy(const Board& board, Color c) { return (board.pieces[c][ROOK] | board.pieces[c][QUEEN]) != 0; }

// Counts how many of the seven listed squares hold exactly the listed piece code.
int pieces_on_home_squares(const Board& board, const Square (&squares)[7], const Piece (&codes)[7]) {
    int count = 0;
    for (int i = 0; i < 7; ++i) count += board.mailbox[squares[i]] == codes[i];
    return count;
}

// What the king-threat rules ask about the position; the same for every move of the list.
struct ThreatFacts {
    bool symmetric;
    bool imbalanced;
    bool pastOpening;
    bool countTwoToSix;
    bool countOutside;  // 1 or at least 7 minor and major pieces
    bool anyKnightBishopQueen;
    bool opponentBare;
    bool ownHeavy;
    bool opponentHeavy;
    bool ownTwoMinors;
};

ThreatFacts threat_facts(const Board& board) {
    const Color us = board.sideToMove;
    const Color them = us ^ 1;
    const int balance = material_balance(board);
    const int count = minors_and_majors(board, WHITE) + minors_and_majors(board, BLACK);
    ThreatFacts f{};
    f.symmetric = heavy_pieces_symmetric(board);
    // The absolute white-minus-black balance is compared, so either side's lead counts.
    f.imbalanced = (balance < 0 ? -balance : balance) >= g_config.king_threat_material_imbalance_threshold;
    f.pastOpening = is_past_opening(board);
    f.countTwoToSix = count >= 2 && count <= 6;
    // A count of 0 sets neither this flag nor countTwoToSix.
    f.countOutside = count == 1 || count >= 7;
    f.anyKnightBishopQueen = (board.pieces[WHITE][KNIGHT] | board.pieces[BLACK][KNIGHT] | board.pieces[WHITE][BISHOP] |
                              board.pieces[BLACK][BISHOP] | board.pieces[WHITE][QUEEN] | board.pieces[BLACK][QUEEN]) != 0;
    f.opponentBare = minors_and_majors(board, them) == 0;
    f.ownHeavy = has_heavy(board, us);
    f.opponentHeavy = has_heavy(board, them);
    // Knights and bishops are counted together, so one of each is enough.
    f.ownTwoMinors = popcount(board.pieces[us][KNIGHT] | board.pieces[us][BISHOP]) >= 2;
    return f;
}

// Bonus added to a plain quiet move's history, by the rule that king_threat_bonus_enabled selects.
int king_threat_bonus(const Board& board, Move m, const ThreatFacts& f) {
    const EngineConfig& c = g_config;
    const Color us = board.sideToMove;
    const int b = c.king_threat_bonus_score;
    const auto kingHit = [&] { return move_threatens_king(board, m, us, true); };
    const auto zoneHit = [&] { return move_threatens_king(board, m, us, false); };
    switch (c.king_threat_bonus_enabled) {
        case 3:
            if (f.countTwoToSix && f.anyKnightBishopQueen) return kingHit() ? b : 0;
            return zoneHit() ? b / 2 : 0;
        case 4:
            if (f.symmetric && !f.imbalanced) return zoneHit() ? b / 2 : 0;
            return kingHit() ? b : 0;
        case 5:
            if (f.symmetric) return f.imbalanced && zoneHit() ? b / 2 : 0;
            return kingHit() ? b : 0;
        case 6:
            if (f.symmetric) return f.imbalanced && zoneHit() ? c.king_threat_bonus_score_zone_imbalance : 0;
            return kingHit() ? b : c.king_threat_bonus_score_heavy_noncheck;
        case 7:
            if (f.symmetric && !f.imbalanced)
                return f.pastOpening && f.countOutside && kingHit() ? c.king_threat_bonus_score_middlegame_check : 0;
            if (f.symmetric) return zoneHit() ? c.king_threat_bonus_score_zone_imbalance : 0;
            return kingHit() ? b : c.king_threat_bonus_score_heavy_noncheck;
        case 10:
            if (!kingHit()) return 0;
            if (f.ownHeavy && !f.opponentHeavy) return b;
            return f.pastOpening && f.countOutside ? c.king_threat_bonus_score_middlegame_check_v10 : 0;
        case 11:
            if (kingHit()) return f.opponentBare && f.ownHeavy ? b : 0;
            return f.pastOpening && f.countOutside ? c.king_threat_malus_v11 : 0;
        case 13:
            if (!f.opponentBare || !kingHit()) return 0;
            if (f.ownHeavy) return b;
            return f.ownTwoMinors ? c.king_threat_bonus_light_v13 : 0;
        default:
            return 0;
    }
}

// Must list the same modes as the switch above, so threat facts are computed only when a case can
// use them.
bool threat_rule_active(int mode) {
    return mode == 3 || mode == 4 || mode == 5 || mode == 6 || mode == 7 || mode == 10 || mode == 11 || mode == 13;
}

int score_capture(const Board& board, ScoredMove& sm, const SearchContext& context, Move prevMove) {
    const EngineConfig& c = g_config;
    const Move m = sm.move;
    const int s = see(board, m);
    // The exchange value is stored for the move loop, where a negative one stops a capture from
    // extending on check.
    sm.seeValue = s;
    const PieceType victim = captured_type(board, m);
    const int value = move_kind(m) == EN_PASSANT ? c.material_pawn : material_value(victim);
    // In tiered mode the required exchange value depends on the victim: victims worth less than
    // the threshold need capture_margin_low, others capture_margin_high; otherwise any
    // non-negative value is good.
    const bool good = c.capture_margin_tiered_enabled != 0
                          ? s >= (value < c.capture_margin_value_threshold ? c.capture_margin_low
                                                                           : c.capture_margin_high)
                          : s >= 0;
    int score = s + (good ? GOOD_CAPTURE_OFFSET : BAD_CAPTURE_OFFSET);
    if (c.capture_history_enabled != 0) {
        score += context.captureHistory[board.mailbox[move_from(m)]][move_to(m)][victim];
        // A capture landing on the previous move's destination is a recapture and gets a fixed
        // bonus, optionally only once past the opening.
        if (prevMove != MOVE_NONE && move_to(m) == move_to(prevMove) &&
            (c.recapture_bonus_disabled_in_opening == 0 || is_past_opening(board)))
            score += c.recapture_bonus;
    }
    return score;
}

}  // namespace

void score_moves(const Board& board, ScoredMove* moves, int count, const SearchContext& context, int ply,
                 Move ttMove, Move prevMove) {
    // An empty list returns before any table is read or any sort is done.
    if (count == 0) return;
    const EngineConfig& c = g_config;
    const Color us = board.sideToMove;
    const bool threatRule = threat_rule_active(c.king_threat_bonus_enabled);
    ThreatFacts facts{};
    bool factsKnown = false;
    Move counter = MOVE_NONE;
    if (c.countermove_enabled != 0 && prevMove != MOVE_NONE)
        counter = context.counterMoves[board.mailbox[move_to(prevMove)]][move_to(prevMove)];
    // Killer slots are read only for plies up to MAX_PLY - 1.
    const bool killerPly = ply <= MAX_PLY - 1;

    for (int i = 0; i < count; ++i) {
        ScoredMove& sm = moves[i];
        const Move m = sm.move;
        // The table move outranks everything but still gets an exchange value when it captures,
        // since the move loop reads seeValue for captures.
        if (ttMove != MOVE_NONE && m == ttMove) {
            sm.score = TT_MOVE_SCORE;
            if (is_capture(board, m)) sm.seeValue = see(board, m);
        } else if (is_capture(board, m)) {
            sm.score = score_capture(board, sm, context, prevMove);
        } else if (killerPly && m == context.killers[ply][0]) {
            sm.score = KILLER1_SCORE;
        } else if (killerPly && m == context.killers[ply][1]) {
            sm.score = KILLER2_SCORE;
        } else if (counter != MOVE_NONE && m == counter) {
            sm.score = c.countermove_bonus_score;
        } else {
            int score = context.history[us][move_from(m)][move_to(m)];
            if (threatRule) {
                if (!factsKnown) {
                    facts = threat_facts(board);
                    factsKnown = true;
                }
                score += king_threat_bonus(board, m, facts);
            }
            sm.score = score;
        }
    }
    sort_moves(moves, count);
}

void sort_moves(ScoredMove* moves, int count) {
    // std::sort is not stable, so moves with equal scores end up in an unspecified order.
    std::sort(moves, moves + count, [](const ScoredMove& a, const ScoredMove& b) { return a.score > b.score; });
}

// Attacks are taken from the destination square on the occupancy before the move. A king move, or
// an empty origin, gives false.
bool move_threatens_king(const Board& board, Move move, Color side, bool kingOnly) {
    const Bitboard king = board.pieces[side ^ 1][KING];
    if (!king) return false;
    // The zone is the enemy king's square plus the squares a king could move to from it.
    const Bitboard targets = kingOnly ? king : king | king_attacks(lsb(king));
    const Square to = move_to(move);
    Bitboard attacks = 0;
    switch (type_of(board.mailbox[move_from(move)])) {
        case PAWN: attacks = pawn_attacks(side, to); break;
        case KNIGHT: attacks = knight_attacks(to); break;
        case BISHOP: attacks = bishop_attacks(to, board.occupied); break;
        case ROOK: attacks = rook_attacks(to, board.occupied); break;
        case QUEEN: attacks = queen_attacks(to, board.occupied); break;
        default: return false;
    }
    return (attacks & targets) != 0;
}

bool is_past_opening(const Board& board) {
    // If either side has fewer than six minor and major pieces, the game counts as past the
    // opening.
    if (minors_and_majors(board, WHITE) < 6 || minors_and_majors(board, BLACK) < 6) return true;
    static constexpr Square whiteHome[7] = {1, 6, 2, 5, 0, 7, 3};
    static constexpr Piece whiteCodes[7] = {W_KNIGHT, W_KNIGHT, W_BISHOP, W_BISHOP, W_ROOK, W_ROOK, W_QUEEN};
    static constexpr Square blackHome[7] = {57, 62, 58, 61, 56, 63, 59};
    static constexpr Piece blackCodes[7] = {B_KNIGHT, B_KNIGHT, B_BISHOP, B_BISHOP, B_ROOK, B_ROOK, B_QUEEN};
    // Both sides must keep at most two of their seven listed pieces at home; three still at home
    // for either side means not past the opening.
    return pieces_on_home_squares(board, whiteHome, whiteCodes) <= 2 &&
           pieces_on_home_squares(board, blackHome, blackCodes) <= 2;
}

bool heavy_pieces_symmetric(const Board& board) {
    const bool white = has_heavy(board, WHITE);
    const bool black = has_heavy(board, BLACK);
    // True when both sides have a rook or queen, or neither does.
    return white == black;
}

int material_balance(const Board& board) {
    int balance = 0;
    // Positive favours white, with each type weighted by its configured value and kings adding
    // nothing.
    for (PieceType t = PAWN; t <= QUEEN; ++t)
        balance += (popcount(board.pieces[WHITE][t]) - popcount(board.pieces[BLACK][t])) * material_value(t);
    return balance;
}

}  // namespace quarvel
