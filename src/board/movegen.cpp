/*
 * Produces legal moves into a caller's buffer without making them on the board. generate picks a
 * target mask from the check state, then emits knight, bishop, rook, queen, pawn and king moves
 * and castling, in that order. Moves of unpinned pieces other than the king are written untested,
 * since the mask already answers a single check. King moves, en passant, castling and any move of
 * a pinned piece go through leaves_king_safe, which replays the move on a local occupancy. A
 * double check yields king moves only.
 */
#include "board/movegen.h"

#include <stdexcept>

#include "board/attacks.h"

namespace quarvel {

namespace {

constexpr Square E1 = 4, E8 = 60;

// Candidates are filtered as they are produced: a candidate's legality does not
// depend on the others, so the written order is that of the full candidate list,
// and the caller's buffer is never written past MAX_MOVES.
struct MoveSink {
    // The caller's buffer; only the move member of each element is written.
    ScoredMove* out;
    // Moves written so far, which is also the next free slot.
    int count;

    void add(Move m) {
        if (count < MAX_MOVES) out[count++].move = m;
    }
};

struct GenContext {
    const Board& board;
    Color us;
    Color them;
    // Own pieces standing alone between the own king and an enemy slider; left zero in double
    // check, where every move is tested anyway.
    Bitboard pinned;
    // Set by generate_legal, cleared by generate_legal_in_full_history.
    bool refuseFullHistory;
};

// Same verdict as making the move and asking whether the own king is attacked,
// without touching the board. Like Board::do_move, it refuses a move that would
// overflow the game history, unless the caller only wants the list.
bool leaves_king_safe(const GenContext& g, Move m) {
    const Board& b = g.board;
    // With MAX_GAME_PLY 1024 this throws from ply 1023 on, and it does so before the candidate is
    // judged.
    if (g.refuseFullHistory && b.ply > MAX_GAME_PLY - 2) throw std::runtime_error("MAX_GAME_PLY dépassé");
    const Square from = move_from(m);
    const Square to = move_to(m);
    const int kind = move_kind(m);
    const Square captureSquare = capture_square(m);
    // Zero for a non-capture; for en passant this is the passed pawn's square, not the
    // destination.
    const Bitboard captured = b.mailbox[captureSquare] != NO_PIECE ? square_bb(captureSquare) : 0;

    // Occupancy after the move: origin and taken piece cleared, destination set, which opens or
    // closes slider lines through those squares.
    Bitboard occ = (b.occupied & ~square_bb(from) & ~captured) | square_bb(to);
    Bitboard kings = b.pieces[g.us][KING];
    // If the king itself moves, its bit in the copy follows it: e1g1 clears bit 4 and sets bit 6.
    if (kings & square_bb(from)) kings ^= square_bb(from) | square_bb(to);
    if (kind == CASTLING) {
        const RookHop hop = castling_rook(to);
        // Castling also moves the rook, so a rank attack is judged with the rook already on f1,
        // d1, f8 or d8.
        occ = (occ & ~square_bb(hop.from)) | square_bb(hop.to);
    }
    const Square ks = lsb(kings);
    const Bitboard* e = b.pieces[g.them];
    // Enemy bitboards are not updated for the move, so a piece just captured can still show up
    // here until the final mask drops it.
    const Bitboard attackers = (e[PAWN] & pawn_attacks(g.us, ks)) | (e[KNIGHT] & knight_attacks(ks)) |
                               (e[KING] & king_attacks(ks)) | ((e[BISHOP] | e[QUEEN]) & bishop_attacks(ks, occ)) |
                               ((e[ROOK] | e[QUEEN]) & rook_attacks(ks, occ));
    return (attackers & ~captured) == 0;
}

void add_tested(const GenContext& g, MoveSink& sink, Move m) {
    if (leaves_king_safe(g, m)) sink.add(m);
}

void add_targets(const GenContext& g, MoveSink& sink, Square from, Bitboard targets) {
    // A pinned piece may only move along its pin line, so each of its targets is tested.
    if (g.pinned & square_bb(from)) {
        while (targets) add_tested(g, sink, make_move(from, pop_lsb(targets)));
    } else {
        while (targets) sink.add(make_move(from, pop_lsb(targets)));
    }
}

void add_pawn_move(const GenContext& g, MoveSink& sink, Move m, bool pinned) {
    if (pinned) {
        add_tested(g, sink, m);
    } else {
        sink.add(m);
    }
}

void add_promotions(const GenContext& g, MoveSink& sink, Square from, Square to, bool pinned) {
    // Index 3 down to 0 writes queen, rook, bishop, knight in that order.
    for (int index = 3; index >= 0; --index) add_pawn_move(g, sink, make_move(from, to, PROMOTION, index), pinned);
}

template <Color Us>
constexpr Bitboard forward(Bitboard b) {
    // Bits shifted past rank 8 or below rank 1 fall off the 64-bit word.
    return Us == WHITE ? b << 8 : b >> 8;
}

template <Color Us>
void add_pawn_moves(const GenContext& g, MoveSink& sink, Bitboard target, bool tactical) {
    constexpr int FORWARD = Us == WHITE ? 8 : -8;
    constexpr Bitboard SEVENTH_RANK = Us == WHITE ? 0x00FF000000000000ULL : 0x000000000000FF00ULL;
    constexpr Bitboard THIRD_RANK = Us == WHITE ? 0x0000000000FF0000ULL : 0x0000FF0000000000ULL;
    const Board& b = g.board;
    const Bitboard enemy = b.byColor[g.them];
    const Bitboard empty = ~b.occupied;
    const Bitboard pawns = b.pieces[Us][PAWN];

    // Whole-set pushes; pawns on their last rank shift off the board and get none.
    const Bitboard single = forward<Us>(pawns) & empty;
    // Double pushes start from single pushes that landed on the third rank, so the square passed
    // over is known to be empty but need not lie in the target; blocking a check on the fourth
    // rank still works.
    const Bitboard twice = forward<Us>(single & THIRD_RANK) & empty & target;
    // In a tactical list every promotion push counts, quiet or not; otherwise promotion pushes
    // obey the target like any other move.
    const Bitboard promoting = tactical ? ~Bitboard{0} : target;

    // En passant only onto an empty square with the enemy pawn right behind it.
    const Square ep = b.states[b.ply].epSquare;
    Bitboard epBB = 0;
    if (ep != NO_SQUARE && !(b.occupied & square_bb(ep))) {
        // The pawn that made the double step stands one rank behind the en passant square from our
        // side; for White, d6 (43) gives d5 (35).
        const int victim = ep - FORWARD;
        // Outside a tactical list the capture must land in the target or remove a piece in it, so
        // a checking pawn that just double-stepped can be taken this way.
        if (victim >= 0 && victim < 64 && b.mailbox[victim] == make_piece(g.them, PAWN) &&
            (tactical || (target & (square_bb(ep) | square_bb(victim)))))
            epBB = square_bb(ep);
    }

    for (Bitboard left = pawns; left;) {
        const Square from = pop_lsb(left);
        const Bitboard fromBB = square_bb(from);
        const bool pinned = (g.pinned & fromBB) != 0;
        const Bitboard oneBB = forward<Us>(fromBB);
        if (single & oneBB) {
            const Square one = from + FORWARD;
            // A pawn on its seventh rank only ever promotes, whether it pushes or captures.
            if (fromBB & SEVENTH_RANK) {
                if (promoting & oneBB) add_promotions(g, sink, from, one, pinned);
            } else if (target & oneBB) {
                add_pawn_move(g, sink, make_move(from, one), pinned);
            }
            if (twice & forward<Us>(oneBB)) add_pawn_move(g, sink, make_move(from, one + FORWARD), pinned);
        }
        const Bitboard attacks = pawn_attacks(Us, from);
        Bitboard captures = attacks & enemy & target;
        if (fromBB & SEVENTH_RANK) {
            while (captures) add_promotions(g, sink, from, pop_lsb(captures), pinned);
        } else {
            while (captures) add_pawn_move(g, sink, make_move(from, pop_lsb(captures)), pinned);
        }
        // En passant is always tested: removing two pawns from one rank can expose the king along
        // that rank.
        if (attacks & epBB) add_tested(g, sink, make_move(from, ep, EN_PASSANT));
    }
}

// True only if no enemy piece attacks any of the squares, judged with the current occupancy, in
// which the king still stands at home.
bool safe_squares(const Board& b, Bitboard squares, Bitboard enemy) {
    while (squares) {
        if (b.attackers_to(pop_lsb(squares), b.occupied) & enemy) return false;
    }
    return true;
}

// Castling needs the king on its home square and the rook on its corner, whatever
// rights the position claims.
void add_castling(const GenContext& g, MoveSink& sink, Square k) {
    const Board& b = g.board;
    const Square home = g.us == WHITE ? E1 : E8;
    if (k != home) return;
    const std::uint8_t rights = b.states[b.ply].castling;
    const std::uint8_t kingSide = g.us == WHITE ? CASTLE_WK : CASTLE_BK;
    const std::uint8_t queenSide = g.us == WHITE ? CASTLE_WQ : CASTLE_BQ;
    const Piece rook = make_piece(g.us, ROOK);
    const Bitboard enemy = b.byColor[g.them];
    const Bitboard homeBB = square_bb(home);
    // King side: f and g must be empty, and e, f and g must be unattacked.
    if ((rights & kingSide) && b.mailbox[home + 3] == rook && !(b.occupied & (homeBB << 1 | homeBB << 2)) &&
        safe_squares(b, homeBB | homeBB << 1 | homeBB << 2, enemy))
        add_tested(g, sink, make_move(home, home + 2, CASTLING));
    // Queen side: b, c and d must be empty, but only e, d and c need to be unattacked, since the
    // king never crosses b.
    if ((rights & queenSide) && b.mailbox[home - 4] == rook &&
        !(b.occupied & (homeBB >> 1 | homeBB >> 2 | homeBB >> 3)) &&
        safe_squares(b, homeBB | homeBB >> 1 | homeBB >> 2, enemy))
        add_tested(g, sink, make_move(home, home - 2, CASTLING));
}

// Each king step is tested; because the occupancy copy clears the origin, a slider checking along
// a line still covers the square behind the king.
void add_king_moves(const GenContext& g, MoveSink& sink, Square k, Bitboard targets) {
    while (targets) add_tested(g, sink, make_move(k, pop_lsb(targets)));
}

int generate(Board& board, ScoredMove* moves, bool tacticalOnly, bool refuseFullHistory) {
    const Color us = board.sideToMove;
    const Color them = us ^ 1;
    const Bitboard kings = board.pieces[us][KING];
    // A side without a king gets no moves, which also keeps lsb from being called on zero.
    if (!kings) return 0;
    const Square k = lsb(kings);
    const Bitboard chk = board.checkers();
    const Bitboard own = board.byColor[us];
    const Bitboard enemy = board.byColor[them];
    const Bitboard occ = board.occupied;
    MoveSink sink{moves, 0};

    // Clearing the lowest bit leaves a nonzero mask only when there are two or more checkers.
    if (chk & (chk - 1)) {
        // Pinned is left zero because every king move is tested regardless.
        add_king_moves(GenContext{board, us, them, 0, refuseFullHistory}, sink, k, king_attacks(k) & ~own);
        return sink.count;
    }

    const GenContext g{board, us, them, board.pinned(us), refuseFullHistory};
    // In check the tactical request is ignored and every evasion is produced.
    const bool tactical = tacticalOnly && !chk;
    // For a king on e1 checked by a rook on e8, the target is the squares between them plus e8, so
    // other pieces may only block or capture.
    const Bitboard target = tactical ? enemy : chk ? (squares_between(k, lsb(chk)) | chk) : ~own;
    const Bitboard* mine = board.pieces[us];

    for (Bitboard b = mine[KNIGHT]; b;) {
        const Square from = pop_lsb(b);
        add_targets(g, sink, from, knight_attacks(from) & target);
    }
    for (Bitboard b = mine[BISHOP]; b;) {
        const Square from = pop_lsb(b);
        add_targets(g, sink, from, bishop_attacks(from, occ) & target);
    }
    for (Bitboard b = mine[ROOK]; b;) {
        const Square from = pop_lsb(b);
        add_targets(g, sink, from, rook_attacks(from, occ) & target);
    }
    for (Bitboard b = mine[QUEEN]; b;) {
        const Square from = pop_lsb(b);
        add_targets(g, sink, from, queen_attacks(from, occ) & target);
    }
    if (us == WHITE) {
        add_pawn_moves<WHITE>(g, sink, target, tactical);
    } else {
        add_pawn_moves<BLACK>(g, sink, target, tactical);
    }
    // King moves ignore the check mask; a tactical list keeps only captures.
    add_king_moves(g, sink, k, king_attacks(k) & (tactical ? enemy : ~own));
    // Castling is quiet and is illegal while in check, so it joins only full lists when there is
    // no checker.
    if (!tactical && !chk) add_castling(g, sink, k);
    return sink.count;
}

}  // namespace

int generate_legal(Board& board, ScoredMove* moves, bool tacticalOnly) {
    return generate(board, moves, tacticalOnly, true);
}

int generate_legal_in_full_history(Board& board, ScoredMove* moves) {
    return generate(board, moves, false, false);
}

}  // namespace quarvel
