/*
 * Checks that full_eval gives the same score for the colour-mirrored position and the negated
 * score when only the side to move changes. Positions come from seeded random playouts from the
 * start, from sampled openings and from tactical and mating test sets read from EPD files.
 * Positions where two capturers of equal value compete for one piece are counted as skipped,
 * because mirroring changes which of them is taken.
 */
#include <fstream>
#include <iostream>
#include <sstream>
#include <random>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "eval_test_support.h"

namespace quarvel {
namespace {

using evaltest::full_eval;
using evaltest::mirror_fen;
using evaltest::with_side;

// Capture-order value for each step after the first: plain config material, with types outside
// pawn to queen falling to the default.
int see_order_value(PieceType type) {
    switch (type) {
        case PAWN: return g_config.material_pawn;
        case KNIGHT: return g_config.material_knight;
        case BISHOP: return g_config.material_bishop;
        case ROOK: return g_config.material_rook;
        case QUEEN: return g_config.material_queen;
        default: return 20000;
    }
}

// The first capture is ordered by the pawn-count adjusted knight and bishop values, as in
// state_for. With fewer pawns than kaufman_pawn_base, k is positive, which lowers the knight and
// raises the bishop.
int threat_order_value(const Board& board, PieceType type) {
    const int pawns = popcount(board.pieces[WHITE][PAWN] | board.pieces[BLACK][PAWN]);
    const int k = g_config.kaufman_enabled ? g_config.kaufman_pawn_base - pawns : 0;
    if (type == KNIGHT) return g_config.material_knight - g_config.kaufman_knight_per_missing_pawn * k;
    if (type == BISHOP) return g_config.material_bishop + g_config.kaufman_bishop_per_missing_pawn * k;
    return see_order_value(type);
}

// Replays the capture sequence on `target` that the threat term and the exchange evaluation
// would follow, and tells whether two pieces of the same value ever compete to capture: the
// one on the lower square is then taken, which a mirrored board does not reproduce.
bool exchange_has_tie(const Board& board, Square target, Color first) {
    // Works on a copy of the occupancy; each capturer is taken out of it, so the next attacker
    // lookup sees the board as it stands after that capture.
    Bitboard occ = board.occupied;
    Color side = first;
    // Each step removes at least one piece, so the loop would end anyway; the cap of 32 matches
    // the most pieces a legal board holds.
    for (int step = 0; step < 32; ++step) {
        Bitboard mine = board.attackers_to(target, occ) & occ & board.byColor[side];
        // The king never makes the first capture, so a piece attacked only by a king has no
        // capturer.
        if (step == 0) mine &= ~board.pieces[side][KING];
        if (!mine) return false;
        int best = 0;
        Bitboard cheapest = 0;
        for (PieceType type = PAWN; type <= KING; ++type) {
            const Bitboard ofType = mine & board.pieces[side][type];
            if (!ofType) continue;
            const int value = step == 0 ? threat_order_value(board, type) : see_order_value(type);
            // The first type seen sets best; a cheaper type replaces the set and an equal one
            // joins it. If the adjusted knight and bishop were both 330, both would land in
            // cheapest.
            if (!cheapest || value < best) {
                best = value;
                cheapest = ofType;
            } else if (value == best) {
                cheapest |= ofType;
            }
        }
        // Two or more pieces at the cheapest value mean the replay would have to choose by square.
        if (popcount(cheapest) > 1) return true;
        occ &= ~cheapest;
        side ^= 1;
    }
    return false;
}

// Tries every knight, bishop, rook and queen of either colour as a target, with the opposite
// colour capturing first; pawns and kings are never targets.
bool position_has_tie(const Board& board) {
    for (Color c : {WHITE, BLACK})
        for (PieceType type = KNIGHT; type <= QUEEN; ++type)
            for (Bitboard b = board.pieces[c][type]; b;)
                if (exchange_has_tie(board, pop_lsb(b), c ^ 1)) return true;
    return false;
}

// Keeps the first four FEN fields of each line and adds move counters. Lines with fewer fields are
// skipped, a missing file gives an empty list, and limit caps the count.
std::vector<std::string> read_fens(const std::string& file, std::size_t limit) {
    std::vector<std::string> fens;
    std::ifstream in(std::string(QUARVEL_TEST_DATA) + "/" + file);
    std::string line;
    while (fens.size() < limit && std::getline(in, line)) {
        std::istringstream words(line);
        std::string placement, side, castling, ep;
        if (words >> placement >> side >> castling >> ep) fens.push_back(placement + " " + side + " " + castling + " " + ep + " 0 1");
    }
    return fens;
}

class EvalSymmetryTest : public ::testing::Test {
protected:
    Board board;
    Board mirror;
    int checked = 0;
    int skipped = 0;

    void check_current() {
        // A tied position returns before it is counted as checked.
        if (position_has_tie(board)) {
            ++skipped;
            return;
        }
        ++checked;
        const std::string fen = board.to_fen();
        const int score = full_eval(board);
        mirror.set_fen(mirror_fen(fen));
        EXPECT_EQ(full_eval(mirror), score) << fen;
        // with_side flips the side character according to whether the FEN holds " w ", so this
        // board differs from the original only in who moves.
        mirror.set_fen(with_side(fen, fen.find(" w ") != std::string::npos ? 'b' : 'w'));
        EXPECT_EQ(full_eval(mirror), -score) << fen;
    }

    // Checks the position before every move, so a playout of n plies checks at most n positions; a
    // failure or a position without legal moves ends it.
    void playout(const std::string& fen, int plies, std::mt19937_64& rng) {
        board.set_fen(fen);
        ScoredMove moves[MAX_MOVES];
        for (int ply = 0; ply < plies && !HasFailure(); ++ply) {
            check_current();
            for (ScoredMove& m : moves) m = ScoredMove{};
            const int n = generate_legal(board, moves);
            if (n == 0) return;
            board.do_move(moves[rng() % n].move);
        }
    }
};

TEST_F(EvalSymmetryTest, RandomGamesFromTheStartPosition) {
    std::mt19937_64 rng(7);
    for (int game = 0; game < 25 && !HasFailure(); ++game) playout(START_FEN, 160, rng);
    EXPECT_GT(checked, 1500);
    std::cout << "checked " << checked << ", skipped for equal-value capturers " << skipped << "\n";
}

TEST_F(EvalSymmetryTest, RandomGamesFromOpenings) {
    std::mt19937_64 rng(11);
    const std::vector<std::string> fens = read_fens("openings.epd", 983);
    ASSERT_GT(fens.size(), 900u);
    // Every fourth opening is played out for 12 plies.
    for (std::size_t i = 0; i < fens.size() && !HasFailure(); i += 4) playout(fens[i], 12, rng);
    EXPECT_GT(checked, 1500);
    std::cout << "checked " << checked << ", skipped for equal-value capturers " << skipped << "\n";
}

TEST_F(EvalSymmetryTest, TacticalAndMatingPositions) {
    for (const char* file : {"wac.epd", "mates.epd"}) {
        for (const std::string& fen : read_fens(file, 2000)) {
            board.set_fen(fen);
            check_current();
            if (HasFailure()) return;
        }
    }
    EXPECT_GT(checked, 1500);
    std::cout << "checked " << checked << ", skipped for equal-value capturers " << skipped << "\n";
}

}  // namespace
}  // namespace quarvel
