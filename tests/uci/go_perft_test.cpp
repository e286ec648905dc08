/*
 * Checks the engine's perft divide output end to end: each test feeds commands to a fresh engine
 * through run_engine and examines its whole standard output. parse_divide expects the output to
 * end with an empty line and then the total, and takes all earlier lines as the "move: count"
 * lines; any other ending leaves both parts empty. Totals for the start position and KIWIPETE are
 * compared with fixed counts, and d before and after a perft confirms the position is left as it
 * was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

const char* KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

// Divide lines, then an empty line and the total.
struct Divide {
    Lines moves;  // the "move: count" lines
    std::string total;
};

Divide parse_divide(const std::string& out) {
    Lines lines = split_lines(out);
    Divide divide;
    // For example, "a2a3: 1\n\nNodes searched: 1\n" splits into three lines, giving total "Nodes
    // searched: 1" and one move line; "\nNodes searched: 0\n" gives the total and no moves.
    if (lines.size() < 2 || lines[lines.size() - 2] != "") return divide;
    divide.total = lines.back();
    lines.resize(lines.size() - 2);
    divide.moves = lines;
    return divide;
}

TEST(GoPerft, DepthOneListsEveryMoveOnceAndDepthZeroIsTheSame) {
    const EngineRun one = run_engine({}, "go perft 1\n");
    const Divide divide = parse_divide(one.out);
    EXPECT_EQ(divide.total, "Nodes searched: 20");
    ASSERT_EQ(divide.moves.size(), 20u) << one.out;
    for (const std::string& line : divide.moves) {
        // Seven characters: a four-character move followed by ": 1".
        EXPECT_EQ(line.size(), 7u) << line;
        EXPECT_EQ(line.substr(4), ": 1");
    }
    // Depth 0 and negative depths are expected to produce the same output as depth 1.
    EXPECT_EQ(run_engine({}, "go perft 0\n").out, one.out);
    EXPECT_EQ(run_engine({}, "go perft -3\n").out, one.out);
}

TEST(GoPerft, DividesTheCountBelowEachRootMove) {
    const EngineRun run = run_engine({}, "go perft 2\n");
    const Divide divide = parse_divide(run.out);
    EXPECT_EQ(divide.total, "Nodes searched: 400");
    ASSERT_EQ(divide.moves.size(), 20u) << run.out;
    // Every first move leaves black 20 replies, so each line ends in ": 20", for a total of 400.
    for (const std::string& line : divide.moves) EXPECT_EQ(line.substr(4), ": 20");
    EXPECT_NE(std::find(divide.moves.begin(), divide.moves.end(), "e2e4: 20"), divide.moves.end());
}

TEST(GoPerft, CountsFromTheCurrentPositionAndLeavesItUnchanged) {
    const EngineRun run =
        run_engine({}, std::string("position fen ") + KIWIPETE + "\nd\ngo perft 3\nd\n");
    const Lines fens = fens_in(run.out);
    ASSERT_EQ(fens.size(), 2u) << run.out;
    EXPECT_EQ(fens[0], KIWIPETE);
    EXPECT_EQ(fens[1], KIWIPETE);
    const Lines lines = split_lines(run.out);
    // Whole lines are matched, so a count printed with any other wording would not be found.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Nodes searched: 97862"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "e1g1: 2059"), lines.end()) << run.out;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "e1c1: 1887"), lines.end());
}

TEST(GoPerft, PromotionsAreListedOncePerLowerCaseLetter) {
    const EngineRun run = run_engine({}, "position fen 3k4/1P6/8/8/8/8/8/4K3 w - - 0 1\ngo perft 1\n");
    const Divide divide = parse_divide(run.out);
    // Nine moves: the four promotion letters plus five king moves.
    EXPECT_EQ(divide.total, "Nodes searched: 9");
    for (const char* promotion : {"b7b8n: 1", "b7b8b: 1", "b7b8r: 1", "b7b8q: 1"})
        EXPECT_NE(std::find(divide.moves.begin(), divide.moves.end(), promotion), divide.moves.end())
            << promotion;
}

TEST(GoPerft, OtherWordsAreIgnoredOnceAPerftDepthIsGiven) {
    const EngineRun run = run_engine({}, "go depth 5 perft 3 movetime 10\n");
    // 8902 is the depth-3 count from the start position; the absence of bestmove shows that no
    // search ran besides the perft.
    EXPECT_EQ(parse_divide(run.out).total, "Nodes searched: 8902");
    EXPECT_EQ(run.out.find("bestmove"), std::string::npos);
    // The depth word is read up to its first non-digit.
    EXPECT_EQ(parse_divide(run_engine({}, "go perft 2x\n").out).total, "Nodes searched: 400");
}

TEST(GoPerft, ANonNumericDepthIsReportedAndNothingElseHappens) {
    // Among the rejected words is a number just above the 32-bit signed range.
    for (const char* word : {"abc", "x2", "-", "2147483648", "-99999999999999999999999"}) {
        SCOPED_TRACE(word);
        const EngineRun run = run_engine({}, std::string("go perft ") + word + "\nd\n");
        EXPECT_EQ(split_lines(run.out).size(), 11u) << run.out;  // only the diagram
        EXPECT_EQ(diagnostics(run.err), Lines{std::string("info string profondeur perft invalide: ") + word});
    }
}

TEST(GoPerft, NoLegalMoveGivesOnlyTheTotal) {
    const char* foolsMate = "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3";
    // With no legal move, the output is only the empty line and a zero total, for a mated side as
    // for an empty board.
    EXPECT_EQ(run_engine({}, std::string("position fen ") + foolsMate + "\ngo perft 3\n").out,
              "\nNodes searched: 0\n");
    EXPECT_EQ(run_engine({}, "position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo perft 2\n").out,
              "\nNodes searched: 0\n");
}

TEST(GoPerft, GameLengthLimitIsCaughtAndTheBoardRestored) {
    std::string moves = "position startpos moves";
    for (int i = 0; i < 255; ++i) moves += " g1f3 g8f6 f3g1 f6g8";
    moves += " g1f3 g8f6\n";  // 1022 plies: one more level of perft needs a record that does not exist
    const EngineRun run = run_engine({}, moves + "d\ngo perft 3\nd\nisready\n");
    const Lines fens = fens_in(run.out);
    ASSERT_EQ(fens.size(), 2u) << run.out;
    EXPECT_EQ(fens[0], fens[1]);
    // The failed perft prints no total, and readyok still arrives afterwards.
    EXPECT_EQ(run.out.find("Nodes searched"), std::string::npos);
    EXPECT_EQ(split_lines(run.out).back(), "readyok");
    const Lines lines = diagnostics(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    // Exactly one diagnostic is expected, starting with the exception report prefix.
    EXPECT_EQ(lines[0].rfind("info string EXCEPTION pendant perft: ", 0), 0u);
}

}  // namespace
}  // namespace quarvel::test
