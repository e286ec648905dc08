// Sanity of the whole search: short mates and easy tactics are found at small depth.
#include <gtest/gtest.h>

#include "search_test_support.h"

namespace quarvel {
namespace {

// Positions of a file whose "bm #N" is a mate for the side to move in at most maxN.
std::vector<std::pair<std::string, int>> short_mates(const std::string& file, int maxN, std::size_t count) {
    std::vector<std::pair<std::string, int>> out;
    for (const std::string& line : test::epd_lines(file)) {
        const auto at = line.find("bm #");
        if (at == std::string::npos) continue;
        const int n = std::stoi(line.substr(at + 4));
        if (n < 1 || n > maxN) continue;
        out.emplace_back(test::epd_fen(line), n);
        if (out.size() == count) break;
    }
    return out;
}

// Composed mates hide the mating side's material deficit from the shallow pruning
// rules, so a few plies beyond the mate's own length are allowed.
constexpr int PRUNING_SLACK = 6;

TEST(Strength, FindsShortMatesOfTheMateSuite) {
    const auto mates = short_mates("mates.epd", 3, 8);
    ASSERT_EQ(mates.size(), 8u);
    for (const auto& [fen, n] : mates) {
        Board b = test::board_from(fen);
        const SearchResult r = test::search_depth(b, 2 * n - 1 + PRUNING_SLACK);
        EXPECT_GT(r.score, MATE_BOUND) << fen << " mate in " << n << ", pv " << test::pv_text(r);
        ASSERT_FALSE(r.pv.empty()) << fen;
        EXPECT_EQ(r.pv.front(), r.bestMove) << fen;
    }
}

TEST(Strength, FindsMatesInTwo) {
    const auto mates = short_mates("mate-in-2.epd", 2, 10);
    ASSERT_EQ(mates.size(), 10u);
    for (const auto& [fen, n] : mates) {
        Board b = test::board_from(fen);
        const SearchResult r = test::search_depth(b, 3 + PRUNING_SLACK);
        EXPECT_GT(r.score, MATE_BOUND) << fen << ", pv " << test::pv_text(r);
    }
}

TEST(Strength, FullWidthSearchFindsEveryMateInTwoAtItsLength) {
    test::ConfigGuard guard;
    g_pruningEnabled = false;
    for (const auto& [fen, n] : short_mates("mate-in-2.epd", 2, 20)) {
        Board b = test::board_from(fen);
        const SearchResult r = test::search_depth(b, 3);
        // Check extensions may find a longer mate first; the search then ends.
        EXPECT_GT(r.score, MATE_BOUND) << fen << ", pv " << test::pv_text(r);
        EXPECT_GE(r.score, SCORE_MATE - 7) << fen;
    }
}

struct Tactic {
    const char* id;
    const char* fen;
    const char* best;
};

// Win At Chess positions with their best move in UCI.
const Tactic TACTICS[] = {
    {"WAC.001", "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", "g3g6"},
    {"WAC.003", "5rk1/1ppb3p/p1pb4/6q1/3P1p1r/2P1R2P/PP1BQ1P1/5RKN w - - 0 1", "e3g3"},
    {"WAC.004", "r1bq2rk/pp3pbp/2p1p1pQ/7P/3P4/2PB1N2/PP3PPR/2KR4 w - - 0 1", "h6h7"},
    {"WAC.006", "7k/p7/1R5K/6r1/6p1/6P1/8/8 w - - 0 1", "b6b7"},
    {"WAC.008", "r4q1k/p2bR1rp/2p2Q1N/5p2/5p2/2P5/PP3PPP/R5K1 w - - 0 1", "e7f7"},
    {"WAC.009", "3q1rk1/p4pp1/2pb3p/3p4/6Pr/1PNQ4/P1PB1PP1/4RRK1 b - - 0 1", "d6h2"},
    {"WAC.011", "r1b1kb1r/3q1ppp/pBp1pn2/8/Np3P2/5B2/PPP3PP/R2Q1RK1 w kq - 0 1", "f3c6"},
    {"WAC.013", "5rk1/pp4p1/2n1p2p/2Npq3/2p5/6P1/P3P1BP/R4Q1K w - - 0 1", "f1f8"},
    {"WAC.017", "1k5r/pppbn1pp/4q1r1/1P3p2/2NPp3/1QP5/P4PPP/R1B1R1K1 w - - 0 1", "c4e5"},
    {"WAC.018", "R7/P4k2/8/8/8/8/r7/6K1 w - - 0 1", "a8h8"},
    {"WAC.025", "3R1rk1/8/5Qpp/2p5/2P1p1q1/P3P3/1P2PK2/8 b - - 0 1", "g4h4"},
    {"WAC.027", "7k/pp4np/2p3p1/3pN1q1/3P4/Q7/1r3rPP/2R2RK1 w - - 0 1", "a3f8"},
};

TEST(Strength, SolvesEasyTactics) {
    for (const Tactic& t : TACTICS) {
        Board b = test::board_from(t.fen);
        const SearchResult r = test::search_depth(b, 7);
        EXPECT_EQ(move_to_uci(r.bestMove), t.best) << t.id << " score " << r.score << " pv " << test::pv_text(r);
    }
}

}  // namespace
}  // namespace quarvel
