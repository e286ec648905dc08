/*
 * Converts between FEN text and the Board, and renders a plain text diagram of the board. set_fen
 * first resets all pieces and the root ply record. It then parses placement, side, castling, en
 * passant and the halfmove clock, and recomputes the keys last. to_fen reads the mailbox and the
 * current ply's record, so it reflects moves made since the last set_fen.
 */
#include <cctype>
#include <cstdint>
#include <sstream>
#include <stdexcept>

#include "board/board.h"

namespace quarvel {

namespace {

constexpr char pieceChars[16] = {'.', 'P', 'N', 'B', 'R', 'Q', 'K', '.', '.', 'p', 'n', 'b', 'r', 'q', 'k', '.'};

// Returns 0 for any other letter, and set_fen rejects that as an unknown piece.
PieceType piece_type_of_char(char lower) {
    switch (lower) {
        case 'p': return PAWN;
        case 'n': return KNIGHT;
        case 'b': return BISHOP;
        case 'r': return ROOK;
        case 'q': return QUEEN;
        case 'k': return KING;
        default: return 0;
    }
}

// Leading decimal integer with optional sign; `fallback` when absent or outside 32 bits.
std::int32_t leading_int32(const std::string& word, std::int32_t fallback) {
    std::size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    if (i >= word.size() || !std::isdigit(static_cast<unsigned char>(word[i]))) return fallback;
    std::int64_t value = 0;
    for (; i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])); ++i) {
        value = value * 10 + (word[i] - '0');
        // The bound allows INT32_MAX + 1 so that "-2147483648" still fits after negation.
        // "2147483648" passes this check but falls back at the range test below. "12abc" gives 12.
        if (value > std::int64_t{INT32_MAX} + 1) return fallback;
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) return fallback;
    return static_cast<std::int32_t>(value);
}

[[noreturn]] void off_board() { throw std::runtime_error("FEN invalide: placement hors echiquier"); }

}  // namespace

// Every field is reset before parsing, so a throw partway leaves only the pieces placed so far.
void Board::set_fen(const std::string& fen) {
    for (auto& side : pieces)
        for (Bitboard& b : side) b = 0;
    byColor[WHITE] = byColor[BLACK] = 0;
    occupied = 0;
    for (Piece& p : mailbox) p = NO_PIECE;
    ply = 0;
    states[0] = PlyState{MOVE_NONE, NO_PIECE, NO_SQUARE, 15, NO_SQUARE, 0};
    keys[0] = PlyKeys{0, 0, 0, false};

    std::istringstream in(fen);
    std::string placement, side, castling, ep, halfmove, fullmove;
    in >> placement >> side >> castling >> ep >> halfmove >> fullmove;

    // Anything that would leave the 64 squares is refused, so no piece lands off
    // the board or on an occupied square.
    int rank = 7;
    int file = 0;
    for (char c : placement) {
        if (c == '/') {
            if (rank == 0) off_board();
            --rank;
            file = 0;
        } else if (c >= '0' && c <= '9') {
            if (file + (c - '0') > 8) off_board();
            file += c - '0';
        } else {
            const PieceType type = piece_type_of_char(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
            if (type == 0) throw std::runtime_error("FEN invalide: piece inconnue");
            if (file >= 8) off_board();
            const Color color = std::isupper(static_cast<unsigned char>(c)) ? WHITE : BLACK;
            put_piece(make_square(file, rank), make_piece(color, type));
            ++file;
        }
    }

    // Any side field other than "b", including an absent one, gives white to move.
    sideToMove = side == "b" ? BLACK : WHITE;
    std::uint8_t rights = 0;
    // Letters other than KQkq are ignored, so "-" leaves no rights.
    for (char c : castling) {
        if (c == 'K') rights |= CASTLE_WK;
        if (c == 'Q') rights |= CASTLE_WQ;
        if (c == 'k') rights |= CASTLE_BK;
        if (c == 'q') rights |= CASTLE_BQ;
    }
    states[0].castling = rights;
    states[0].epSquare = string_to_square(ep);
    states[0].halfmoveClock = static_cast<std::uint16_t>(leading_int32(halfmove, 0));
    (void)leading_int32(fullmove, 1);

    // Must come after side, castling and en passant are set, because the key covers them.
    recompute_zobrist();
    // The checkers cache belongs to the new position and is filled on the next checkers() call.
    keys[0].checkersValid = false;
}

std::string Board::to_fen() const {
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece p = mailbox[make_square(file, rank)];
            if (p == NO_PIECE) {
                ++empty;
                continue;
            }
            // Flushes the count of empty squares before a piece, and again at the end of the rank.
            if (empty) out += static_cast<char>('0' + empty);
            empty = 0;
            out += pieceChars[p];
        }
        if (empty) out += static_cast<char>('0' + empty);
        if (rank > 0) out += '/';
    }
    const PlyState& st = states[ply];
    out += sideToMove == WHITE ? " w " : " b ";
    if (st.castling & CASTLE_WK) out += 'K';
    if (st.castling & CASTLE_WQ) out += 'Q';
    if (st.castling & CASTLE_BK) out += 'k';
    if (st.castling & CASTLE_BQ) out += 'q';
    if (!(st.castling & 15)) out += '-';
    out += ' ';
    out += square_to_string(st.epSquare);
    out += ' ';
    out += std::to_string(st.halfmoveClock);
    // The halfmove clock comes from the current ply. The fullmove number is always written as 1.
    out += " 1";
    return out;
}

std::string Board::pretty() const {
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        out += static_cast<char>('1' + rank);
        out += ' ';
        for (int file = 0; file < 8; ++file) {
            // Masking with 15 keeps the index within the 16 entries of pieceChars.
            out += pieceChars[mailbox[make_square(file, rank)] & 15];
            out += ' ';
        }
        out += '\n';
    }
    out += "  a b c d e f g h\n";
    out += sideToMove == WHITE ? "trait: blancs\n" : "trait: noirs\n";
    return out;
}

}  // namespace quarvel
