/*
 * Converts between moves and standard algebraic notation. Writing goes through san_without_check,
 * which builds the piece letter, the origin needed against rival legal moves of the same type, the
 * capture sign and any promotion. check_suffix then plays the move to add '+' or '#' and undoes
 * it. Reading goes through san_to_move: it strips trailing marks and handles castling text,
 * read_query parses anything else into a SanQuery, and the first legal move that matches is
 * returned. Both directions rely on generate_legal for the board as given.
 */
#include "sts/san.h"

#include "board/movegen.h"

namespace quarvel {

namespace {

// Indexed by the piece type value, so this order must follow PieceType.
constexpr char pieceLetter[7] = {'?', 'P', 'N', 'B', 'R', 'Q', 'K'};
// Indexed by move_promo_index. promotion_index below returns the same positions (N 0, B 1, R 2, Q
// 3), so the two tables must agree.
constexpr char promoLetter[4] = {'N', 'B', 'R', 'Q'};
constexpr int G_FILE = 6;
constexpr int C_FILE = 2;

bool is_capture(const Board& board, Move move) {
    // An en passant capture lands on an empty square, so the mailbox alone would miss it.
    return move_kind(move) == EN_PASSANT || board.mailbox[move_to(move)] != NO_PIECE;
}

char file_letter(Square s) { return static_cast<char>('a' + file_of(s)); }
char rank_digit(Square s) { return static_cast<char>('1' + rank_of(s)); }

// Origin text that tells the move apart from same-type moves to the same square.
std::string disambiguation(Board& board, Move move) {
    ScoredMove moves[MAX_MOVES];
    const int count = generate_legal(board, moves);
    const Square from = move_from(move);
    const PieceType type = type_of(board.mailbox[from]);
    bool rivals = false, sameFile = false, sameRank = false;
    for (int i = 0; i < count; ++i) {
        const Square other = move_from(moves[i].move);
        if (move_to(moves[i].move) != move_to(move) || other == from) continue;
        if (type_of(board.mailbox[other]) != type) continue;
        rivals = true;
        sameFile |= file_of(other) == file_of(from);
        sameRank |= rank_of(other) == rank_of(from);
    }
    if (!rivals) return {};
    // The file is preferred, the rank is used when a rival shares the file, and both are used when
    // rivals share each. Knights on b1 and f3 both reaching d2 give "Nbd2"; rooks on a1 and a5
    // both reaching a3 give "R1a3".
    if (!sameFile) return {file_letter(from)};
    if (!sameRank) return {rank_digit(from)};
    return {file_letter(from), rank_digit(from)};
}

std::string san_without_check(Board& board, Move move) {
    const Square from = move_from(move);
    const Square to = move_to(move);
    // Castling is told apart only by the king's destination file: g gives the short form, any
    // other file the long form.
    if (move_kind(move) == CASTLING) return file_of(to) == G_FILE ? "O-O" : "O-O-O";
    const PieceType type = type_of(board.mailbox[from]);
    std::string text;
    if (type == PAWN) {
        // A pawn capture names the origin file, as in "exd6"; a pawn never needs other
        // disambiguation.
        if (is_capture(board, move)) text = {file_letter(from), 'x'};
        text += square_to_string(to);
        if (move_kind(move) == PROMOTION) text += {'=', promoLetter[move_promo_index(move)]};
        return text;
    }
    text = pieceLetter[type] + disambiguation(board, move);
    if (is_capture(board, move)) text += 'x';
    return text + square_to_string(to);
}

std::string check_suffix(Board& board, Move move) {
    board.do_move(move);
    std::string suffix;
    if (board.checkers()) {
        ScoredMove replies[MAX_MOVES];
        // A check with no legal reply is mate.
        suffix = generate_legal(board, replies) == 0 ? "#" : "+";
    }
    board.undo_move();
    return suffix;
}

void strip_marks(std::string& text) {
    while (!text.empty()) {
        const char c = text.back();
        if (c != '+' && c != '#' && c != '!' && c != '?') break;
        text.pop_back();
    }
}

// Castling texts: the first castling move to the g-file or c-file, or none.
Move castling_move(const ScoredMove* moves, int count, int kingFile) {
    for (int i = 0; i < count; ++i)
        if (move_kind(moves[i].move) == CASTLING && file_of(move_to(moves[i].move)) == kingFile) return moves[i].move;
    return MOVE_NONE;
}

// Piece type named by the first character; 0 for a refused capital letter.
PieceType leading_piece(char c) {
    switch (c) {
        case 'N': return KNIGHT;
        case 'B': return BISHOP;
        case 'R': return ROOK;
        case 'Q': return QUEEN;
        case 'K': return KING;
        // Any other capital except 'O' is refused. Lowercase letters, which start pawn moves, and
        // all other characters read as a pawn.
        default: return c >= 'A' && c <= 'Z' && c != 'O' ? 0 : PAWN;
    }
}

int promotion_index(char c) {
    switch (c) {
        case 'Q': return 3;
        case 'R': return 2;
        case 'B': return 1;
        // 'N' and any unknown letter give 0, the knight index.
        default: return 0;
    }
}

// What the text asks of the move, once castling is ruled out.
struct SanQuery {
    PieceType type = PAWN;
    int promoIndex = -1;  // -1: the move must not be a promotion
    Square to = NO_SQUARE;
    int file = -1;
    int rank = -1;
};

bool read_query(std::string text, SanQuery& query) {
    // text is never empty here, because san_to_move returns earlier for an empty string.
    query.type = leading_piece(text[0]);
    if (query.type == 0) return false;
    if (query.type != PAWN) text.erase(0, 1);
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos && eq + 1 < text.size()) {
        query.promoIndex = promotion_index(text[eq + 1]);
        text.erase(eq);
    }
    // Capture signs are dropped rather than required, so "exd5" and "ed5" read the same.
    std::erase_if(text, [](char c) { return c == 'x' || c == 'X'; });
    if (text.size() < 2) return false;
    // The last two characters name the destination. With "Nbd2", the N is removed, "bd2" remains,
    // the destination is d2 and the origin file is b.
    query.to = string_to_square(text.substr(text.size() - 2));
    if (query.to == NO_SQUARE) return false;
    // Characters before the destination narrow the origin; a later letter or digit overwrites an
    // earlier one.
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        if (text[i] >= 'a' && text[i] <= 'h') query.file = text[i] - 'a';
        if (text[i] >= '1' && text[i] <= '8') query.rank = text[i] - '1';
    }
    return true;
}

bool matches(const Board& board, Move move, const SanQuery& query) {
    const Square from = move_from(move);
    if (move_to(move) != query.to || type_of(board.mailbox[from]) != query.type) return false;
    if (query.file >= 0 && file_of(from) != query.file) return false;
    if (query.rank >= 0 && rank_of(from) != query.rank) return false;
    // A text without '=' never matches a promotion, so "e8" does not pick a promoting pawn move.
    if (query.promoIndex < 0) return move_kind(move) != PROMOTION;
    return move_kind(move) == PROMOTION && move_promo_index(move) == query.promoIndex;
}

}  // namespace

std::string move_to_san(Board& board, Move move) {
    if (move == MOVE_NONE) return "(aucun coup)";
    return san_without_check(board, move) + check_suffix(board, move);
}

Move san_to_move(Board& board, const std::string& text) {
    std::string san = text;
    strip_marks(san);
    if (san.empty()) return MOVE_NONE;
    ScoredMove moves[MAX_MOVES];
    const int count = generate_legal(board, moves);
    // Zeros are accepted as well as capital O. MOVE_NONE comes back when that castling is not
    // legal.
    if (san == "O-O" || san == "0-0") return castling_move(moves, count, G_FILE);
    if (san == "O-O-O" || san == "0-0-0") return castling_move(moves, count, C_FILE);
    SanQuery query;
    if (!read_query(san, query)) return MOVE_NONE;
    // The first matching legal move in generation order wins, so under-specified text picks a move
    // instead of failing.
    for (int i = 0; i < count; ++i)
        if (matches(board, moves[i].move, query)) return moves[i].move;
    return MOVE_NONE;
}

}  // namespace quarvel
