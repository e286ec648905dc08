// SAN against the public suites: every expected move resolves, and the text written
// for every legal move of many positions reads back to that move.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>

#include "sts/epd_reader.h"
#include "sts/san.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

std::vector<StsPosition> suite(const char* path) {
    test::CerrCapture quiet;
    return parse_epd_file(path);
}

TEST(SanData, EveryStsAndWacExpectedMoveIsLegal) {
    int resolved = 0;
    Board b;  // one board for all: building one per position is slow under the sanitizers
    for (const char* path : {QUARVEL_TEST_DATA "/sts/STS1-15.epd", QUARVEL_TEST_DATA "/wac.epd"}) {
        for (const StsPosition& p : suite(path)) {
            b.set_fen(p.fen);
            for (const std::string& san : p.bm) {
                const Move m = san_to_move(b, san);
                EXPECT_NE(m, MOVE_NONE) << p.id << " bm " << san;
                resolved += m != MOVE_NONE;
            }
            for (const StsC0Entry& e : p.c0) {
                const Move m = san_to_move(b, e.san);
                EXPECT_NE(m, MOVE_NONE) << p.id << " c0 " << e.san;
                resolved += m != MOVE_NONE;
            }
        }
    }
    EXPECT_GT(resolved, 1800);
}

// What kinds of SAN a run met, so the round trip is known to cover them.
struct SanKinds {
    int mate = 0, check = 0, promotion = 0, shortCastle = 0, longCastle = 0;
    int byFile = 0, byRank = 0, pawnCapture = 0;

    void count(const std::string& san) {
        mate += san.back() == '#';
        check += san.back() == '+';
        promotion += san.find('=') != std::string::npos;
        shortCastle += san.rfind("O-O", 0) == 0 && san.rfind("O-O-O", 0) != 0;
        longCastle += san.rfind("O-O-O", 0) == 0;
        pawnCapture += std::islower(static_cast<unsigned char>(san[0])) && san[1] == 'x';
        if (std::string("NBRQK").find(san[0]) == std::string::npos) return;
        std::string core;
        for (char c : san.substr(1))
            if (c != 'x' && c != '+' && c != '#') core += c;
        const std::size_t extra = core.size() - 2;
        byFile += extra == 1 && std::isalpha(static_cast<unsigned char>(core[0]));
        byRank += extra == 1 && std::isdigit(static_cast<unsigned char>(core[0]));
    }
};

// Every legal move: its SAN is unique in the position and reads back to it.
void round_trip(Board& b, SanKinds& kinds) {
    ScoredMove list[MAX_MOVES];
    const int n = generate_legal(b, list);
    std::set<std::string> texts;
    const std::string fen = b.to_fen();
    for (int i = 0; i < n; ++i) {
        const std::string san = move_to_san(b, list[i].move);
        ASSERT_EQ(san_to_move(b, san), list[i].move) << fen << " " << san;
        texts.insert(san);
        kinds.count(san);
    }
    EXPECT_EQ(texts.size(), static_cast<std::size_t>(n)) << fen;
    EXPECT_EQ(b.to_fen(), fen);
}

std::vector<std::string> fens_of(const char* path) {
    std::vector<std::string> fens;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find(';')));
        std::string fields[4];
        if (words >> fields[0] >> fields[1] >> fields[2] >> fields[3])
            fens.push_back(fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " 0 1");
    }
    return fens;
}

constexpr std::size_t MATE_IN_TWO_POSITIONS = 300;

// FEN and principal variation of the first lines of the mate-in-two suite.
std::vector<std::pair<std::string, std::vector<std::string>>> mate_in_two_lines(std::size_t count) {
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    const std::vector<std::string> fens = fens_of(QUARVEL_TEST_DATA "/mate-in-2.epd");
    std::ifstream in(QUARVEL_TEST_DATA "/mate-in-2.epd");
    std::string line;
    for (std::size_t i = 0; i < count && i < fens.size() && std::getline(in, line); ++i) {
        std::istringstream words(line.substr(line.find("PV:") + 3));
        std::vector<std::string> pv;
        for (std::string word; words >> word;) pv.push_back(word.back() == ';' ? word.substr(0, word.size() - 1) : word);
        lines.emplace_back(fens[i], pv);
    }
    return lines;
}

TEST(SanData, WrittenSanReadsBackForEveryLegalMove) {
    SanKinds kinds;
    Board b;
    // The perft positions (promotions, castling, en passant) and every position one
    // move after them, then the mate suite (checks and mates).
    for (const char* path : {QUARVEL_TEST_DATA "/perft/perftsuite.epd", QUARVEL_TEST_DATA "/perft/classic.txt"}) {
        for (const std::string& fen : fens_of(path)) {
            b.set_fen(fen);
            round_trip(b, kinds);
            ScoredMove list[MAX_MOVES];
            const int n = generate_legal(b, list);
            for (int i = 0; i < n; ++i) {
                b.do_move(list[i].move);
                round_trip(b, kinds);
                b.undo_move();
            }
        }
    }
    for (const std::string& fen : fens_of(QUARVEL_TEST_DATA "/mates.epd")) {
        b.set_fen(fen);
        round_trip(b, kinds);
    }
    // Two moves into a mate in two, a mate in one is on the board.
    for (const auto& [fen, pv] : mate_in_two_lines(MATE_IN_TWO_POSITIONS)) {
        b.set_fen(fen);
        for (std::size_t i = 0; i < 2 && i < pv.size(); ++i) b.do_move(test::uci_move(b, pv[i]));
        round_trip(b, kinds);
    }
    EXPECT_GT(kinds.mate, 250);
    EXPECT_GT(kinds.check, 1000);
    EXPECT_GT(kinds.promotion, 100);
    EXPECT_GT(kinds.shortCastle, 10);
    EXPECT_GT(kinds.longCastle, 10);
    EXPECT_GT(kinds.byFile, 10);
    EXPECT_GT(kinds.byRank, 10);
    EXPECT_GT(kinds.pawnCapture, 100);
}

}  // namespace
}  // namespace quarvel
