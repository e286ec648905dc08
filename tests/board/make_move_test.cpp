/*
 * Tests do_move, undo_move and their null-move counterparts. Long random games check that the
 * incrementally updated keys match a full recomputation and that every move made and undone
 * restores the snapshot. Targeted cases pin the per-ply records for double pushes, castling, en
 * passant, promotion, loss of castling rights and the halfmove clock. Other cases pin the errors
 * at the root and at the game-length limit. Moves are chosen by UCI text through play or
 * find_move, so each must be legal in its position.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

#include "board/attacks.h"
#include "board_test_util.h"

namespace quarvel {
namespace {

using testing::board_from;
using testing::legal_moves;
using testing::play;
using testing::snapshot;

Square sq(const char* text) { return string_to_square(text); }

// Unlike play, returns the move without making it; throws logic_error when the text matches no
// legal move.
Move find_move(Board& b, const std::string& text) {
    for (Move m : legal_moves(b))
        if (move_to_uci(m) == text) return m;
    throw std::logic_error("no legal move " + text);
}

// Checks the current ply's keys two ways: recompute_zobrist rebuilds them from the board, and a
// second board set from to_fen must get the same main key. scratch is overwritten on each call.
void expect_keys_fresh(Board& b, Board& scratch) {
    const PlyKeys before = b.keys[b.ply];
    // Overwrites keys[ply] in place; if the incremental keys were right, nothing changes.
    b.recompute_zobrist();
    ASSERT_EQ(b.keys[b.ply].key, before.key) << b.to_fen();
    ASSERT_EQ(b.keys[b.ply].pawnKey, before.pawnKey) << b.to_fen();
    // The written FEN carries everything the key depends on.
    scratch.set_fen(b.to_fen());
    ASSERT_EQ(scratch.keys[0].key, before.key) << b.to_fen();
}

// Random games from positions rich in castling, en passant and promotions: at
// every step the incremental keys equal a fresh computation, and every legal
// move (and a null move) made and taken back restores the whole board.
TEST(MakeMove, RandomWalkKeepsKeysAndUndoRestoresEverything) {
    const char* starts[] = {
        START_FEN,
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
        "4k3/1p1p1p1p/8/P1P1P1P1/8/8/8/4K3 b - - 0 1",
    };
    // A fixed seed keeps every game, and any failure, reproducible.
    std::mt19937 rng(2024);
    Board b;
    Board scratch;
    std::uint64_t positions = 0;
    for (const char* fen : starts) {
        for (int game = 0; game < 12; ++game) {
            b.set_fen(fen);
            // A game stops early when the side to move has no legal move. The cap of 120 plies
            // keeps each game far below the 1024-record limit shown in GameLengthLimit.
            for (int step = 0; step < 120; ++step) {
                expect_keys_fresh(b, scratch);
                auto moves = legal_moves(b);
                if (moves.empty()) break;
                const auto before = snapshot(b);
                // Every legal move is made and undone from the same position, and the snapshot
                // must match, including all records up to the current ply.
                for (Move m : moves) {
                    b.do_move(m);
                    b.undo_move();
                    ASSERT_TRUE(before == snapshot(b)) << b.to_fen() << " " << move_to_uci(m);
                }
                // The null move is checked for fresh keys while it is on the board, then undone
                // and compared like a real move.
                b.do_null_move();
                expect_keys_fresh(b, scratch);
                b.undo_null_move();
                ASSERT_TRUE(before == snapshot(b)) << b.to_fen();
                b.do_move(moves[rng() % moves.size()]);
                ++positions;
            }
        }
    }
    // 7 starts × 12 games × at most 120 steps give at most 10080 positions. More than 5000 shows
    // the walks are not mostly cut short by mates.
    EXPECT_GT(positions, 5000u);
}

TEST(MakeMove, DoublePushRecord) {
    Board b;
    const std::uint64_t rootKey = b.keys[0].key;
    play(b, "e2e4");
    EXPECT_EQ(b.ply, 1);
    EXPECT_EQ(b.sideToMove, BLACK);
    EXPECT_EQ(b.states[1].epSquare, sq("e3"));
    EXPECT_EQ(b.states[1].halfmoveClock, 0);
    EXPECT_EQ(b.states[1].captured, NO_PIECE);
    // For a quiet move the capture square still holds the destination, e4, while captured stays
    // empty.
    EXPECT_EQ(b.states[1].captureSquare, sq("e4"));
    EXPECT_EQ(b.to_fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // No black pawn beside e4: the en-passant file is not part of the key.
    EXPECT_EQ(b.keys[1].key, rootKey ^ zPieceSquare[W_PAWN][sq("e2")] ^ zPieceSquare[W_PAWN][sq("e4")] ^
                                 zSideToMove ^ zCastling[15] ^ zCastling[15]);
}

TEST(MakeMove, DoublePushBesideEnemyPawnHashesFile) {
    Board b = board_from("4k3/8/8/8/5p2/8/4P3/4K3 w - - 0 1");
    const std::uint64_t rootKey = b.keys[0].key;
    play(b, "e2e4");
    // Removing the pawn-move and side entries from the key difference leaves exactly the e-file
    // entry, because the f4 pawn can take on e3.
    EXPECT_EQ(b.keys[1].key ^ rootKey ^ zPieceSquare[W_PAWN][sq("e2")] ^ zPieceSquare[W_PAWN][sq("e4")] ^
                  zSideToMove,
              zEnPassantFile[4]);
    // A null move drops the square and its file.
    b.do_null_move();
    // The null move records no en-passant square, so besides flipping the side its key loses the
    // e-file entry.
    EXPECT_EQ(b.states[2].epSquare, NO_SQUARE);
    EXPECT_EQ(b.keys[2].key, b.keys[1].key ^ zSideToMove ^ zEnPassantFile[4]);
    b.undo_null_move();
    // Undoing returns to ply 1 with e3 back in the record.
    EXPECT_EQ(b.ply, 1);
    EXPECT_EQ(b.states[1].epSquare, sq("e3"));
}

struct RightsCase {
    const char* fen;
    const char* move;
    int rightsAfter;
};

class CastlingRights : public ::testing::TestWithParam<RightsCase> {};

// rightsAfter is the castling mask of the new record, built from the CASTLE_ bits, where 15 holds
// all four rights.
TEST_P(CastlingRights, ClearedByTheTable) {
    Board b = board_from(GetParam().fen);
    play(b, GetParam().move);
    EXPECT_EQ(b.states[1].castling, GetParam().rightsAfter);
}

// A rook leaving a corner clears that corner's right, and a king move or castling clears both of
// that side's rights. A capture on a corner, including the promotion b7a8q, clears the opponent's
// right there, so a1a8 leaves only WK and BK.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastlingRights,
    ::testing::Values(RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a2", 15 & ~CASTLE_WQ},
                      RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h8", 15 & ~CASTLE_WK & ~CASTLE_BK},
                      RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1f1", CASTLE_BK | CASTLE_BQ},
                      RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", CASTLE_BK | CASTLE_BQ},
                      RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", CASTLE_WK | CASTLE_WQ},
                      RightsCase{"r3k2r/1P6/8/8/8/8/8/R3K2R w KQkq - 0 1", "b7a8q", 15 & ~CASTLE_BQ},
                      RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", CASTLE_WK | CASTLE_BK}));

TEST(MakeMove, CastlingMovesTheRookAndUndoReturnsIt) {
    Board b = board_from("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    const auto before = snapshot(b);
    // Queenside castling for Black moves the king e8 to c8 and the rook a8 to d8 in one move.
    play(b, "e8c8");
    EXPECT_EQ(b.mailbox[sq("c8")], B_KING);
    EXPECT_EQ(b.mailbox[sq("d8")], B_ROOK);
    EXPECT_EQ(b.mailbox[sq("a8")], NO_PIECE);
    EXPECT_EQ(b.mailbox[sq("e8")], NO_PIECE);
    // Castling neither captures nor moves a pawn, so the clock goes from 0 to 1.
    EXPECT_EQ(b.states[1].halfmoveClock, 1);
    b.undo_move();
    EXPECT_TRUE(before == snapshot(b));
}

TEST(MakeMove, EnPassantCaptureRecord) {
    Board b = board_from("4k3/8/8/3pP3/8/8/8/4K3 w - d6 3 1");
    // The captured pawn sits on d5, not on the destination d6, so captureSquare is d5.
    play(b, "e5d6");
    EXPECT_EQ(b.states[1].captured, B_PAWN);
    EXPECT_EQ(b.states[1].captureSquare, sq("d5"));
    EXPECT_EQ(move_kind(b.states[1].move), EN_PASSANT);
    EXPECT_EQ(b.mailbox[sq("d5")], NO_PIECE);
    EXPECT_EQ(b.mailbox[sq("d6")], W_PAWN);
    EXPECT_EQ(b.states[1].halfmoveClock, 0);
    // Both pawns left their squares, so only the white pawn on d6 remains in the pawn key.
    EXPECT_EQ(b.keys[1].pawnKey, zPieceSquare[W_PAWN][sq("d6")]);
    b.undo_move();
    EXPECT_EQ(b.mailbox[sq("d6")], NO_PIECE);
    EXPECT_EQ(b.mailbox[sq("d5")], B_PAWN);
    EXPECT_EQ(b.mailbox[sq("e5")], W_PAWN);
}

TEST(MakeMove, PromotionWithCaptureAndUndo) {
    Board b = board_from("1r2k3/P7/8/8/8/8/8/4K3 w - - 7 1");
    const auto before = snapshot(b);
    // The knight promotion removes White's only pawn and captures, so the pawn set and pawn key
    // end empty and the clock resets from 7.
    play(b, "a7b8n");
    EXPECT_EQ(b.mailbox[sq("b8")], W_KNIGHT);
    EXPECT_EQ(b.states[1].captured, B_ROOK);
    EXPECT_EQ(b.pieces[WHITE][PAWN], 0u);
    EXPECT_EQ(b.keys[1].pawnKey, 0u);
    EXPECT_EQ(b.states[1].halfmoveClock, 0);
    b.undo_move();
    EXPECT_TRUE(before == snapshot(b));
}

TEST(MakeMove, HalfmoveClock) {
    Board b;
    play(b, "g1f3");
    EXPECT_EQ(b.states[b.ply].halfmoveClock, 1);
    play(b, "b8c6");
    EXPECT_EQ(b.states[b.ply].halfmoveClock, 2);
    // A null move carries the clock over unchanged rather than incrementing it.
    b.do_null_move();
    EXPECT_EQ(b.states[b.ply].halfmoveClock, 2);
    b.undo_null_move();
    play(b, "e2e4");
    EXPECT_EQ(b.states[b.ply].halfmoveClock, 0);
    // c6d4 is a quiet knight move, then f3d4 captures that knight, which resets the clock to 0.
    play(b, "c6d4 f3d4");
    EXPECT_EQ(b.states[b.ply].halfmoveClock, 0);
}

// At ply 0 there is no record to restore, so both undos throw and leave the board as it was.
TEST(MakeMove, UndoAtRootThrows) {
    Board b;
    const auto before = snapshot(b);
    try {
        b.undo_move();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "undo_move sur la position racine");
    }
    try {
        b.undo_null_move();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "undo_null_move sur la position racine");
    }
    EXPECT_TRUE(before == snapshot(b));
}

TEST(MakeMove, GameLengthLimit) {
    Board b;
    const std::string cycle = "g1f3 g8f6 f3g1 f6g8 ";
    std::string line;
    for (int i = 0; i < 255; ++i) line += cycle;
    // 255 cycles of 4 plies give 1020, and two more moves reach ply 1022.
    play(b, line + "g1f3 g8f6");
    ASSERT_EQ(b.ply, 1022);
    play(b, "f3g1");
    EXPECT_EQ(b.ply, 1023);
    const auto before = snapshot(b);
    // The move is looked up first, so the exception below can only come from do_move.
    const Move m = find_move(b, "f6g8");
    try {
        // From ply 1023 a move would need record 1024, which throws; the null move throws the same
        // way with its own text.
        b.do_move(m);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MAX_GAME_PLY dépassé");
    }
    try {
        b.do_null_move();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "MAX_GAME_PLY dépassé (do_null_move)");
    }
    // The failed calls changed nothing, and undo still works from the limit.
    EXPECT_TRUE(before == snapshot(b));
    b.undo_move();
    EXPECT_EQ(b.ply, 1022);
}

}  // namespace
}  // namespace quarvel
