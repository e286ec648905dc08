/*
 * Checks move-generation node counts against perft data files, where each line holds a FEN
 * followed by semicolon-separated "D<depth> <nodes>" entries. read_perft_file keeps one entry per
 * line, the deepest whose node count fits the budget. check_counts then sets up each kept
 * position, compares perft_count with the recorded count, and requires the board to come back
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board_test_util.h"

namespace quarvel {
namespace {

using testing::snapshot;

struct PerftLine {
    std::string fen;
    int depth;
    std::uint64_t nodes;
};

// Deepest count of each line that stays within the node budget; deeper counts
// belong to the benchmark.
std::vector<PerftLine> read_perft_file(const std::string& name, std::uint64_t budget) {
    std::ifstream in(std::string(QUARVEL_TEST_DATA) + "/perft/" + name);
    std::vector<PerftLine> out;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::string fen;
        std::getline(fields, fen, ';');
        PerftLine best{fen, 0, 0};
        std::string entry;
        while (std::getline(fields, entry, ';')) {
            std::istringstream words(entry);
            std::string tag;
            std::uint64_t nodes = 0;
            // Entries that do not parse as a tag and a count, or whose tag does not start with D,
            // are skipped; for example, "D4 197281" gives depth 4.
            if (!(words >> tag >> nodes) || tag.size() < 2 || tag[0] != 'D') continue;
            const int depth = std::stoi(tag.substr(1));
            if (nodes <= budget && depth > best.depth) best = {fen, depth, nodes};
        }
        // A line with no entry under the budget keeps depth 0 and is dropped. The FEN-plus-depth
        // key drops a repeat of a position already kept at the same depth.
        if (best.depth > 0 && seen.insert(fen + std::to_string(best.depth)).second) out.push_back(best);
    }
    return out;
}

void check_counts(const std::vector<PerftLine>& lines) {
    Board b;
    for (const PerftLine& line : lines) {
        b.set_fen(line.fen);
        const auto before = snapshot(b);
        EXPECT_EQ(perft_count(b, line.depth), line.nodes) << line.fen << " depth " << line.depth;
        // perft_count must leave the position as it found it, so a board left altered fails here
        // even when the count matches.
        EXPECT_TRUE(before == snapshot(b)) << line.fen;
    }
}

TEST(Perft, ClassicPositions) {
    const auto lines = read_perft_file("classic.txt", 2'000'000);
    ASSERT_EQ(lines.size(), 7u);
    check_counts(lines);
}

TEST(Perft, SpecialMoveSuite) {
    const auto lines = read_perft_file("perftsuite.epd", 2'000'000);
    ASSERT_GT(lines.size(), 150u);
    check_counts(lines);
}

}  // namespace
}  // namespace quarvel
