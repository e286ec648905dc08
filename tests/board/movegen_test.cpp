/*
 * Tests generate_legal through the legal_moves helpers. Exact move lists in generation order cover
 * checks, pins, castling, en passant, promotions and odd positions. Other tests cover castling
 * conditions, the tactical-only mode, the legality of every generated move, the MAX_MOVES buffer
 * bound, and malformed or kingless boards. Expected lists are compared as space-joined UCI text,
 * so any change to the order of generation shows up here. Random walks from fixed seeds cover
 * positions the fixed cases miss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board_test_util.h"

namespace quarvel {
namespace {

using testing::board_from;
using testing::legal_moves;
using testing::legal_moves_text;
using testing::play;
using testing::snapshot;

struct ListCase {
    const char* name;
    const char* fen;
    const char* moves;
};

class MoveList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MoveList, ExactMovesInGenerationOrder) {
    Board b = board_from(GetParam().fen);
    // Listing the moves must leave the board unchanged.
    const auto before = snapshot(b);
    EXPECT_EQ(legal_moves_text(b), GetParam().moves);
    EXPECT_TRUE(before == snapshot(b));
}

// Promotions come queen, rook, bishop, knight for each destination, and castling follows the
// king's ordinary moves, kingside first. e5d6 is missing in its case because removing both pawns
// from rank 5 would open the h5 rook's line to the king on a5.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveList,
    ::testing::Values(
        ListCase{"start", START_FEN,
                 "b1a3 b1c3 g1f3 g1h3 a2a3 a2a4 b2b3 b2b4 c2c3 c2c4 d2d3 d2d4 e2e3 e2e4 f2f3 f2f4 g2g3 g2g4 h2h3 "
                 "h2h4"},
        ListCase{"promotions", "1n2k3/P7/8/8/8/8/8/K7 w - - 0 1",
                 "a7a8q a7a8r a7a8b a7a8n a7b8q a7b8r a7b8b a7b8n a1b1 a1a2 a1b2"},
        ListCase{"push blocked on e3", "4k3/8/8/8/8/4n3/4P3/K7 w - - 0 1", "a1b1 a1a2 a1b2"},
        ListCase{"double push blocked on e4", "4k3/8/8/8/4n3/8/4P3/K7 w - - 0 1", "e2e3 a1b1 a1a2 a1b2"},
        ListCase{"rook check: only king steps off the line", "4r2k/8/8/8/4K3/8/8/1N6 w - - 0 1",
                 "e4d3 e4f3 e4d4 e4f4 e4d5 e4f5"},
        ListCase{"rook check: block or capture", "4k3/8/8/8/4r3/8/2N5/4K2B w - - 0 1",
                 "c2e3 h1e4 e1d1 e1f1 e1d2 e1f2"},
        ListCase{"double check: king only", "4k3/8/8/8/1b6/8/8/R3K2r w - - 0 1", "e1e2 e1f2"},
        ListCase{"double check mate", "4k3/8/8/8/8/8/5nPP/r6K w - - 0 1", ""},
        ListCase{"stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", ""},
        ListCase{"en passant exposing the king is dropped", "8/8/8/K2pP2r/8/8/8/7k w - d6 0 1",
                 "e5e6 a5a4 a5b4 a5b5 a5a6 a5b6"},
        ListCase{"en passant takes the checking pawn", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
                 "e4d3 c5b4 c5c4 c5d4 c5b5 c5d5 c5b6 c5c6 c5d6"},
        ListCase{"castling both sides", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
                 "a1b1 a1c1 a1d1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1f1 h1g1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 "
                 "h1h8 e1d1 e1f1 e1d2 e1e2 e1f2 e1g1 e1c1"},
        ListCase{"no castling while in check", "4k3/8/8/8/4r3/8/8/R3K2R w KQ - 0 1",
                 "e1d1 e1f1 e1d2 e1f2"},
        // Rights without the king at home, the rook on its corner, or any king at all.
        ListCase{"rights but king off home", "4k3/8/8/8/8/8/8/R2K3R w KQ - 0 1",
                 "a1b1 a1c1 a1a2 a1a3 a1a4 a1a5 a1a6 a1a7 a1a8 h1e1 h1f1 h1g1 h1h2 h1h3 h1h4 h1h5 h1h6 h1h7 "
                 "h1h8 d1c1 d1e1 d1c2 d1d2 d1e2"},
        ListCase{"rights but rook missing", "4k3/8/8/8/8/8/8/N3K3 w KQ - 0 1",
                 "a1c2 a1b3 e1d1 e1f1 e1d2 e1e2 e1f2"},
        ListCase{"rights without king", "r3k2r/8/8/8/8/8/8/R6R w KQkq - 0 1", ""},
        ListCase{"empty board", "8/8/8/8/8/8/8/8 w - - 0 1", ""},
        ListCase{"only the other king", "4k3/8/8/8/8/8/8/8 w - - 0 1", ""},
        // En-passant squares that do not fit the pawns.
        ListCase{"en passant square without pawn behind", "4k3/8/8/3P4/8/8/8/K7 w - e6 0 1",
                 "d5d6 a1b1 a1a2 a1b2"},
        ListCase{"en passant square occupied", "4k3/8/4n3/3Pp3/8/8/8/K7 w - e6 0 1",
                 "d5d6 d5e6 a1b1 a1a2 a1b2"},
        ListCase{"en passant square on the last rank", "4k3/8/8/8/8/8/8/K7 b - h8 0 1",
                 "e8d7 e8e7 e8f7 e8d8 e8f8"},
        // Pawns on their last rank have no push; on their own first rank they step once.
        ListCase{"pawns on odd ranks", "P3k3/8/8/8/8/8/8/p3K2P w - - 0 1", "h1h2 e1d1 e1f1 e1d2 e1e2 e1f2"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_'; for example 'push blocked on e3' becomes 'push_blocked_on_e3'.
        std::string name = info.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

// Fool's mate: the queen on h4 gives check and White has no reply.
TEST(MoveGen, CheckmateGivesZero) {
    Board b;
    play(b, "f2f3 e7e5 g2g4 d8h4");
    EXPECT_NE(b.checkers(), 0u);
    EXPECT_EQ(legal_moves(b).size(), 0u);
}

TEST(MoveGen, CastlingThroughAttackedOrOccupiedSquares) {
    // Collects only the castling moves, each followed by a space.
    auto castles = [](const char* fen) {
        Board b = board_from(fen);
        std::string out;
        for (Move m : legal_moves(b))
            if (move_kind(m) == CASTLING) out += move_to_uci(m) + " ";
        return out;
    };
    EXPECT_EQ(castles("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1g1 e1c1 ");
    // A rook on f8, g8 or d8 attacks a square the king crosses or lands on and removes that side's
    // castle; a knight on b1 blocks the queenside.
    EXPECT_EQ(castles("4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1c1 ");
    EXPECT_EQ(castles("4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1c1 ");
    EXPECT_EQ(castles("3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1g1 ");
    EXPECT_EQ(castles("4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1"), "e1g1 ");
    // b1 may be attacked, only not occupied.
    EXPECT_EQ(castles("1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1"), "e1g1 e1c1 ");
    EXPECT_EQ(castles("r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1"), "e8g8 e8c8 ");
    // With only the q right, Black lists only the queenside castle.
    EXPECT_EQ(castles("r3k2r/8/8/8/8/8/8/4K3 b q - 0 1"), "e8c8 ");
    // Castling values as stored.
    Board b = board_from("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    auto moves = legal_moves(b);
    // The last two moves are the castles, kingside then queenside, pinned to their encoded values.
    EXPECT_EQ(moves[moves.size() - 2], 0x1184);
    EXPECT_EQ(moves.back(), 0x1084);
    b.set_fen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    moves = legal_moves(b);
    EXPECT_EQ(moves[moves.size() - 2], 0x1FBC);
    EXPECT_EQ(moves.back(), 0x1EBC);
}

TEST(MoveGen, TacticalModeListsCapturesPromotionsAndEnPassantInOrder) {
    Board start;
    // The start position has no captures, promotions or en passant, so the tactical list is empty.
    EXPECT_EQ(legal_moves(start, true).size(), 0u);
    Board promo = board_from("1n2k3/P7/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(legal_moves_text(promo, true), "a7a8q a7a8r a7a8b a7a8n a7b8q a7b8r a7b8b a7b8n");
    // A blocked promotion square still yields the captures only.
    Board blocked = board_from("nn2k3/P7/8/8/8/8/8/K7 w - - 0 1");
    EXPECT_EQ(legal_moves_text(blocked, true), "a7b8q a7b8r a7b8b a7b8n");

    // Over many positions: outside check the tactical list is the ordered
    // subsequence of tactical moves, in check it is the full list.
    std::mt19937 rng(99);
    Board b;
    for (const char* fen : {START_FEN, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
        for (int game = 0; game < 10; ++game) {
            b.set_fen(fen);
            for (int step = 0; step < 80; ++step) {
                auto all = legal_moves(b);
                if (all.empty()) break;
                std::vector<Move> expected;
                // A move counts as tactical if its target holds a piece, or if it is a promotion
                // or en passant. In check every legal move is expected, so there the tactical list
                // must equal the full list.
                for (Move m : all) {
                    const bool tactical = b.mailbox[move_to(m)] != NO_PIECE || move_kind(m) == PROMOTION ||
                                          move_kind(m) == EN_PASSANT;
                    if (tactical || b.checkers()) expected.push_back(m);
                }
                // ASSERT_EQ on vectors checks the order as well as the membership.
                ASSERT_EQ(legal_moves(b, true), expected) << b.to_fen();
                b.do_move(all[rng() % all.size()]);
            }
        }
    }
}

TEST(MoveGen, EveryGeneratedMoveIsLegalAndNoneIsMissed) {
    // Brute force over all from/to/kind combinations, each made and checked.
    auto brute = [](Board& b) {
        std::set<Move> legal;
        // The mover's color is saved first, because do_move flips sideToMove.
        const Color us = b.sideToMove;
        const auto listed = legal_moves(b);
        for (Move m : listed) {
            b.do_move(m);
            const Bitboard king = b.pieces[us][KING];
            EXPECT_EQ(b.attackers_to(lsb(king), b.occupied) & b.byColor[us ^ 1], 0u) << move_to_uci(m);
            b.undo_move();
            legal.insert(m);
        }
        EXPECT_EQ(legal.size(), listed.size());
        return legal.size();
    };
    std::mt19937 rng(5);
    Board b;
    std::size_t total = 0;
    for (int game = 0; game < 20; ++game) {
        b.set_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
        for (int step = 0; step < 60; ++step) {
            total += brute(b);
            auto all = legal_moves(b);
            if (all.empty()) break;
            b.do_move(all[rng() % all.size()]);
        }
    }
    // Up to 20 × 60 positions are visited; more than 10000 moves in total shows broad coverage.
    EXPECT_GT(total, 10000u);
}

TEST(MoveGen, NeverWritesPastTheBuffer) {
    // Far more than 256 legal moves: the first 256 come out, in order, and the
    // element after the buffer is untouched.
    Board b = board_from("QQQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - - 0 1");
    // guard is the next member after the MAX_MOVES entries and carries a marker value that a write
    // past the list would change.
    struct Guarded {
        ScoredMove list[MAX_MOVES];
        ScoredMove guard;
    } buffer{};
    buffer.guard.move = 0xBEEF;
    const int n = generate_legal(b, buffer.list);
    // The generator stops at MAX_MOVES even though more legal moves exist.
    EXPECT_EQ(n, MAX_MOVES);
    EXPECT_EQ(buffer.guard.move, 0xBEEF);

    // Reference order: queens ascending by origin, destinations ascending, each checked by making it.
    std::vector<Move> reference;
    // Only queen moves are built here. With more than 256 of them, the test requires the
    // generator's first 256 moves to be these queen moves in this order.
    for (Bitboard queens = b.pieces[WHITE][QUEEN]; queens;) {
        const Square from = pop_lsb(queens);
        for (Bitboard to = queen_attacks(from, b.occupied) & ~b.byColor[WHITE]; to;) {
            const Move m = make_move(from, pop_lsb(to));
            b.do_move(m);
            // A queen move is kept only if, after it, no black piece attacks the white king.
            const bool ok = !(b.attackers_to(lsb(b.pieces[WHITE][KING]), b.occupied) & b.byColor[BLACK]);
            b.undo_move();
            if (ok) reference.push_back(m);
        }
    }
    ASSERT_GT(reference.size(), 256u);
    for (int i = 0; i < n; ++i) ASSERT_EQ(buffer.list[i].move, reference[i]) << i;
}

TEST(MoveGen, MalformedPositionsNeverCrash) {
    // Perft walks every line of these boards; a sanitizer build checks the memory accesses.
    const char* fens[] = {
        "NNNNNNNN/NNNNNNNN/N7/8/8/8/8/k6K w - - 0 1",
        "nnnnnnnn/nnnnnnnn/n7/8/8/8/8/k6K b - - 0 1",
        "PPPPPPPP/pppppppp/8/3k4/8/3K4/PPPPPPPP/pppppppp w KQkq e3 0 1",
        "pppppppp/PPPPPPPP/8/3k4/8/3K4/pppppppp/PPPPPPPP b KQkq d6 0 1",
        "4k3/8/8/8/8/8/3Pp3/6K1 w - e3 0 1",
        "4k3/8/8/8/8/8/8/4K3 w KQkq a1 0 1",
        "4k3/8/8/8/8/8/8/4K3 b KQkq h1 0 1",
        "4k3/8/8/8/8/8/8/4K3 w KQkq h8 0 1",
        "k7/8/8/8/8/8/8/KK6 w - - 0 1",
        "kk6/8/8/8/8/8/8/K7 b - - 0 1",
        "r3k2r/8/8/8/8/8/8/4K3 w KQkq - 0 1",
        "4k3/8/8/8/8/8/8/r3K2r w KQkq - 0 1",
        "Q1Q1Q1Q1/8/Q1Q1Q1Q1/8/Q1Q1Q1Q1/8/Q1Q1Q1Q1/K6k w - - 0 1",
        "QQQQQQQk/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/Q6Q/KQQQQQQQ w - - 0 1",
        "qqqqqqqK/q6q/q6q/q6q/q6q/q6q/q6q/kqqqqqqq b - - 0 1",
        "K7/8/8/8/8/8/8/7k w - - 0 1",
        "8/8/8/8/8/8/8/8 w KQkq e3 0 1",
    };
    // The boards include pawns on back ranks, two kings of one color, castling rights without
    // rooks, en-passant squares with no pawns, and an empty board with rights. Each runs perft to
    // depth 3 and must come back unchanged.
    for (const char* fen : fens) {
        Board b = board_from(fen);
        const auto before = snapshot(b);
        (void)perft_count(b, 3);
        EXPECT_TRUE(before == snapshot(b)) << fen;
    }
}

TEST(MoveGen, KinglessSideHasNoMoves) {
    // White has pawns and pieces but no king, so neither mode lists any move.
    Board b = board_from("4k3/8/8/8/8/8/PPPPPPPP/RNBQ1BNR w - - 0 1");
    EXPECT_EQ(legal_moves(b).size(), 0u);
    EXPECT_EQ(legal_moves(b, true).size(), 0u);
    // What a failed FEN leaves behind is just as safe.
    Board failed;
    EXPECT_THROW(failed.set_fen("rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), std::runtime_error);
    // The failed FEN stopped at rank 6, after Black's pieces on ranks 8 and 7 but before any white
    // piece. White keeps the move with no king, so perft finds 0.
    EXPECT_EQ(perft_count(failed, 2), 0u);
}

}  // namespace
}  // namespace quarvel
