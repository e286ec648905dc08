/*
 * Piece-based evaluation terms, each adding midgame and endgame points for a colour through
 * add_pair or directly. Mobility and rook-file bonuses are applied per piece by the attack pass;
 * the rest look at the whole board: piece pairs, material imbalances, outposts, rooks on target
 * files and heavy pieces near the enemy king. Several terms read the cached pawn entry through
 * st.pawn for target files, outposts and pawn-safe squares, so it must be set before they run.
 * Every term except pairs and imbalances returns early when its switch in g_config is off.
 */
#include "board/attacks.h"
#include "config/engine_config.h"
#include "eval/bitboard_masks.h"
#include "eval/piece_terms.h"

namespace quarvel {

namespace {

void add_pair(EvalState& st, Color c, int mg, int eg) {
    st.mgScore[c] += mg;
    st.egScore[c] += eg;
}

// Counts per piece type for one colour; kings are not counted.
struct PieceCounts {
    int pawns, knights, bishops, rooks, queens;
};

PieceCounts count_pieces(const Board& board, Color c) {
    return {popcount(board.pieces[c][PAWN]), popcount(board.pieces[c][KNIGHT]),
            popcount(board.pieces[c][BISHOP]), popcount(board.pieces[c][ROOK]),
            popcount(board.pieces[c][QUEEN])};
}

// Compares all non-pawn, non-king counts exactly; pawns are judged separately by the caller.
bool minors_and_rooks_are(const PieceCounts& p, int rooks, int bishops, int knights, int queens) {
    return p.rooks == rooks && p.bishops == bishops && p.knights == knights && p.queens == queens;
}

void add_imbalance(EvalState& st, Color c, const PieceCounts& own, const PieceCounts& enemy) {
    const EngineConfig& cfg = g_config;
    // A lone queen or lone rook means no other non-pawn piece besides it; pawns may be present.
    const bool enemyLoneQueen = minors_and_rooks_are(enemy, 0, 0, 0, 1);
    const bool enemyLoneRook = minors_and_rooks_are(enemy, 1, 0, 0, 0);
    // Positive when c has fewer pawns, e.g. enemy 6 and own 4 give 2.
    const int pawnDeficit = enemy.pawns - own.pawns;
    // Only the first matching pattern scores, for c, the side facing the lone piece. The
    // minor-piece sets against a queen score only within two pawns, and bishop against rook needs
    // exactly one extra pawn for c.
    if (enemyLoneQueen && minors_and_rooks_are(own, 1, 1, 0, 0))
        add_pair(st, c, cfg.imbalance_rook_bishop_vs_queen_mg, cfg.imbalance_rook_bishop_vs_queen_eg);
    else if (enemyLoneQueen && minors_and_rooks_are(own, 1, 0, 1, 0))
        add_pair(st, c, cfg.imbalance_rook_knight_vs_queen_mg, cfg.imbalance_rook_knight_vs_queen_eg);
    else if (enemyLoneQueen && minors_and_rooks_are(own, 0, 1, 2, 0) && pawnDeficit <= 2)
        add_pair(st, c, cfg.imbalance_two_knights_bishop_vs_queen_mg,
                 cfg.imbalance_two_knights_bishop_vs_queen_eg);
    else if (enemyLoneQueen && minors_and_rooks_are(own, 0, 2, 1, 0) && pawnDeficit <= 2)
        add_pair(st, c, cfg.imbalance_two_bishops_knight_vs_queen_mg,
                 cfg.imbalance_two_bishops_knight_vs_queen_eg);
    else if (enemyLoneRook && minors_and_rooks_are(own, 0, 1, 0, 0) && pawnDeficit == -1)
        add_pair(st, c, cfg.imbalance_bishop_pawn_vs_rook_mg, cfg.imbalance_bishop_pawn_vs_rook_eg);
}

}  // namespace

void add_mobility(EvalState& st, Color c, PieceType type, Bitboard attacks) {
    const EngineConfig& cfg = g_config;
    if (!cfg.mobility_enabled) return;
    // Only attacked squares inside c's mobility area count, weighted by piece type.
    const int n = popcount(attacks & st.mobilityArea[c]);
    switch (type) {
        case KNIGHT: add_pair(st, c, cfg.mobility_knight_mg * n, cfg.mobility_knight_eg * n); break;
        case BISHOP: add_pair(st, c, cfg.mobility_bishop_mg * n, cfg.mobility_bishop_eg * n); break;
        case ROOK: add_pair(st, c, cfg.mobility_rook_mg * n, cfg.mobility_rook_eg * n); break;
        // Any type other than knight, bishop or rook takes the queen weights.
        default: add_pair(st, c, cfg.mobility_queen_mg * n, cfg.mobility_queen_eg * n); break;
    }
}

void add_rook_file(const Board& board, EvalState& st, Color c, Square s) {
    const EngineConfig& cfg = g_config;
    if (!cfg.rook_open_files_enabled) return;
    const Bitboard file = file_bb(file_of(s));
    // No bonus at all while an own pawn stands on the rook's file.
    if (board.pieces[c][PAWN] & file) return;
    // Open file has no pawns at all; semi-open has only enemy pawns and is skipped when the rook's
    // square lies on one of c's target files, which term_rook_target_files scores separately.
    if (!(board.pieces[c ^ 1][PAWN] & file))
        add_pair(st, c, cfg.rook_open_file_bonus_mg, cfg.rook_open_file_bonus_eg);
    else if (!(st.pawn->targetFiles[c] & square_bb(s)))
        add_pair(st, c, cfg.rook_semi_open_file_bonus_mg, cfg.rook_semi_open_file_bonus_eg);
}

void term_piece_pairs(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    for (Color c : {WHITE, BLACK}) {
        // Two or more of a kind score once, so three bishops give a single pair bonus.
        if (popcount(board.pieces[c][BISHOP]) >= 2)
            add_pair(st, c, cfg.bishop_pair_bonus_mg, cfg.bishop_pair_bonus_eg);
        // Knight and rook pairs are configured as penalties, hence the negation.
        if (popcount(board.pieces[c][KNIGHT]) >= 2)
            add_pair(st, c, -cfg.knight_pair_penalty_mg, -cfg.knight_pair_penalty_eg);
        if (popcount(board.pieces[c][ROOK]) >= 2)
            add_pair(st, c, -cfg.rook_pair_penalty_mg, -cfg.rook_pair_penalty_eg);
    }
}

void term_imbalances(const Board& board, EvalState& st) {
    // Both counts are taken first so each side is compared against the other's full material.
    const PieceCounts counts[2] = {count_pieces(board, WHITE), count_pieces(board, BLACK)};
    for (Color c : {WHITE, BLACK}) add_imbalance(st, c, counts[c], counts[c ^ 1]);
}

void term_outposts(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.outposts_enabled) return;
    for (Color c : {WHITE, BLACK}) {
        const Bitboard outposts = st.pawn->outposts[c];
        // Only knights and bishops on outposts count: squares attacked by own pawns that no enemy
        // pawn can ever attack.
        const int knights = popcount(board.pieces[c][KNIGHT] & outposts);
        const int bishops = popcount(board.pieces[c][BISHOP] & outposts);
        st.mgScore[c] += cfg.outpost_knight_bonus_mg * knights + cfg.outpost_bishop_bonus_mg * bishops;
        st.egScore[c] += cfg.outpost_knight_bonus_eg * knights + cfg.outpost_bishop_bonus_eg * bishops;
    }
}

void term_rook_target_files(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.rook_target_files_enabled) return;
    for (Color c : {WHITE, BLACK}) {
        // targetFiles holds whole files, so a rook anywhere on such a file counts.
        const int n = popcount(board.pieces[c][ROOK] & st.pawn->targetFiles[c]);
        add_pair(st, c, cfg.rook_target_file_bonus_mg * n, cfg.rook_target_file_bonus_eg * n);
    }
}

void term_king_infiltration(const Board& board, EvalState& st) {
    const EngineConfig& cfg = g_config;
    if (!cfg.king_infiltration_enabled) return;
    for (Color c : {WHITE, BLACK}) {
        const Bitboard enemyKing = board.pieces[c ^ 1][KING];
        if (!enemyKing) continue;
        const int file = file_of(lsb(enemyKing));
        // Squares on the enemy king's file and its neighbours where no enemy pawn can ever attack
        // c's pieces.
        const Bitboard region = st.pawn->safeFromPawns[c] & (file_bb(file) | adjacent_files_bb(file));
        const int rooks = popcount(board.pieces[c][ROOK] & region);
        const int queens = popcount(board.pieces[c][QUEEN] & region);
        st.mgScore[c] += cfg.king_infiltration_rook_bonus_mg * rooks + cfg.king_infiltration_queen_bonus_mg * queens;
        st.egScore[c] += cfg.king_infiltration_rook_bonus_eg * rooks + cfg.king_infiltration_queen_bonus_eg * queens;
    }
}

}  // namespace quarvel
