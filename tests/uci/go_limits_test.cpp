/*
 * In-process tests for reading the words after go into SearchLimits and for formatting one search
 * iteration as an info line. Each parse case runs with standard error captured into a file in a
 * fresh work folder, so the parser's diagnostics are compared as text together with every field of
 * the result. NONE holds what an empty go is expected to yield: depth 0, movetime and both clocks
 * -1, increments and movestogo 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "uci/captured_fd.h"
#include "uci/go_command.h"
#include "uci/info_line.h"

namespace quarvel {
namespace {

using Words = std::vector<std::string>;

constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr int I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr int I32_MIN = std::numeric_limits<std::int32_t>::min();

struct LimitsCase {
    const char* line;
    SearchLimits expected;
    std::string diagnostics;
};

// The argument order follows the order of the SearchLimits fields.
SearchLimits limits(int depth, std::int64_t movetime, std::int64_t wtime, std::int64_t btime, std::int64_t winc,
                    std::int64_t binc, int movestogo) {
    return {depth, movetime, wtime, btime, winc, binc, movestogo};
}

const SearchLimits NONE = limits(0, -1, -1, -1, 0, 0, 0);

// Field-by-field checks make a failure name the differing field.
void expect_same(const SearchLimits& got, const SearchLimits& expected) {
    EXPECT_EQ(got.depth, expected.depth);
    EXPECT_EQ(got.movetime, expected.movetime);
    EXPECT_EQ(got.wtime, expected.wtime);
    EXPECT_EQ(got.btime, expected.btime);
    EXPECT_EQ(got.winc, expected.winc);
    EXPECT_EQ(got.binc, expected.binc);
    EXPECT_EQ(got.movestogo, expected.movestogo);
}

// Splits on whitespace; an empty line gives no words.
Words words_of(const std::string& line) {
    std::istringstream stream(line);
    Words words;
    for (std::string w; stream >> w;) words.push_back(w);
    return words;
}

TEST(GoLimits, WordsFillTheLimits) {
    // Rules these cases pin down: a later value replaces an earlier one; a value is read up to its
    // first non-digit (500ms gives 500); the word after a keyword is taken as its value even when
    // it is another keyword, so "depth movetime 10" leaves 10 as an unknown word; out-of-range
    // values saturate at the field type's bounds; keywords are case-sensitive; a leading + is
    // accepted.
    const LimitsCase cases[] = {
        {"", NONE, ""},
        {"infinite", NONE, ""},
        {"depth 1", limits(1, -1, -1, -1, 0, 0, 0), ""},
        {"movetime 1000", limits(0, 1000, -1, -1, 0, 0, 0), ""},
        {"wtime 60000 btime 50000 winc 500 binc 400 movestogo 10", limits(0, -1, 60000, 50000, 500, 400, 10), ""},
        {"depth 7 depth 3", limits(3, -1, -1, -1, 0, 0, 0), ""},
        {"depth", NONE, ""},                                  // a keyword without value is ignored
        {"depth 5 perft", limits(5, -1, -1, -1, 0, 0, 0), ""},  // a final perft is an unknown word
        {"movetime 500ms", limits(0, 500, -1, -1, 0, 0, 0), ""},
        {"ponder searchmoves e2e4 d2d4 nodes 5 mate 3 depth 4", limits(4, -1, -1, -1, 0, 0, 0), ""},
        // The word after a keyword is its value, whatever it is.
        {"depth movetime 10", NONE, "info string valeur invalide pour depth: movetime\n"},
        {"wtime abc btime 300", limits(0, -1, -1, 300, 0, 0, 0), "info string valeur invalide pour wtime: abc\n"},
        {"movestogo - depth 2 winc +7", limits(2, -1, -1, -1, 7, 0, 0),
         "info string valeur invalide pour movestogo: -\n"},
        {"depth 99999999999 movestogo -99999999999", limits(I32_MAX, -1, -1, -1, 0, 0, I32_MIN), ""},
        {"movetime 99999999999999999999999 binc -99999999999999999999999", limits(0, I64_MAX, -1, -1, 0, I64_MIN, 0),
         ""},
        {"DEPTH 3 Depth 4", NONE, ""},
    };
    const std::filesystem::path dir = test::fresh_work_dir();
    for (const LimitsCase& c : cases) {
        SCOPED_TRACE(c.line);
        test::CapturedFd err(2, stderr, dir / "err.txt");
        const SearchLimits got = parse_go_limits(words_of(c.line));
        // Exactly the text the parser wrote to standard error during this case is expected,
        // including the trailing newline.
        EXPECT_EQ(err.text(), c.diagnostics);
        expect_same(got, c.expected);
    }
}

TEST(InfoLine, ReportsTheIterationWithItsPrincipalVariation) {
    struct Case {
        SearchResult result;
        const char* line;
    };
    // nps is nodes * 1000 / time in integer division: 1500 nodes in 3 ms give 500000, and 10 in 3
    // ms give 3333. An empty pv leaves "pv" with nothing after it.
    const Case cases[] = {
        {{make_move(12, 28), 35, 1500, 4, 3, {make_move(12, 28), make_move(52, 36)}},
         "info depth 4 score cp 35 nodes 1500 nps 500000 time 3 pv e2e4 e7e5\n"},
        {{make_move(12, 28), -12, 40, 1, 0, {make_move(12, 28)}},  // 0 ms: nps is the node count
         "info depth 1 score cp -12 nodes 40 nps 40 time 0 pv e2e4\n"},
        {{MOVE_NONE, 29997, 7, 3, 1000, {}}, "info depth 3 score cp 29997 nodes 7 nps 7 time 1000 pv\n"},
        {{make_move(52, 60, PROMOTION, 3), -30000, 10, 2, 3, {make_move(52, 60, PROMOTION, 3)}},
         "info depth 2 score cp -30000 nodes 10 nps 3333 time 3 pv e7e8q\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(info_line_text(c.result), c.line);
}

}  // namespace
}  // namespace quarvel
