/*
 * Drives whole engine processes through scripted standard input and checks the basic UCI command
 * loop. It covers identification, readiness replies, the "d"/"print" board diagram, how words and
 * lines are split, how unknown input is ignored, and how quit and end of input end the run. Exact
 * matches on standard output and an empty diagnostic list on standard error show that no extra
 * output is produced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

// The diagram lists rank 8 first, puts a space after every square, and ends with a side-to-move
// line and the FEN, 11 lines in all.
const std::string START_DIAGRAM =
    "8 r n b q k b n r \n"
    "7 p p p p p p p p \n"
    "6 . . . . . . . . \n"
    "5 . . . . . . . . \n"
    "4 . . . . . . . . \n"
    "3 . . . . . . . . \n"
    "2 P P P P P P P P \n"
    "1 R N B Q K B N R \n"
    "  a b c d e f g h\n"
    "trait: blancs\n"
    "FEN: rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n";

TEST(UciProtocol, IdentifiesItselfAndEndsWithUciok) {
    const EngineRun run = run_engine({}, "uci\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.out.rfind("id name Quarvel ZAB 0.47\nid author Ostrevan\n", 0), 0u) << run.out;
    ASSERT_GE(run.out.size(), 6u);
    EXPECT_EQ(run.out.substr(run.out.size() - 6), "uciok\n");
    EXPECT_EQ(diagnostics(run.err), Lines{});
}

TEST(UciProtocol, AnswersIsreadyFirstThing) {
    // Extra words after isready are ignored.
    const EngineRun run = run_engine({}, "isready\nisready extra words\n");
    EXPECT_EQ(run.out, "readyok\nreadyok\n");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(UciProtocol, ShowsTheBoardWithDOrPrint) {
    const EngineRun run = run_engine({}, "d\nprint\n");
    EXPECT_EQ(run.out, START_DIAGRAM + START_DIAGRAM);
}

TEST(UciProtocol, DiagramNamesBlackToMoveAfterAMove) {
    const EngineRun run = run_engine({}, "position startpos moves e2e4\nd\n");
    const Lines lines = split_lines(run.out);
    // Index 0 is rank 8, so lines[4] is rank 4 and lines[6] is rank 2.
    ASSERT_EQ(lines.size(), 11u) << run.out;
    EXPECT_EQ(lines[4], "4 . . . . P . . . ");
    EXPECT_EQ(lines[6], "2 P P P P . P P P ");
    EXPECT_EQ(lines[9], "trait: noirs");
    // The en-passant square e3 is written after a double push even though no black pawn can
    // capture there.
    EXPECT_EQ(lines[10], "FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
}

TEST(UciProtocol, IgnoresUnknownAndEmptyLinesSilently) {
    const EngineRun run =
        run_engine({}, "\n   \t \nUCI\nQuit\nISREADY\nfoo bar\nuci2\ndisplay\nsetoptionx\n\x01\x7f\nisready\n");
    EXPECT_EQ(run.out, "readyok\n");  // "Quit" in other letter case does not end the loop
    EXPECT_EQ(diagnostics(run.err), Lines{});
    EXPECT_EQ(run.exitCode, 0);
}

TEST(UciProtocol, WordsAreSplitOnAnyWhiteSpace) {
    const EngineRun run =
        run_engine({}, "  \tposition\t startpos   moves  e2e4\t\te7e5 \r\n\td\r\n isready\r\n");
    EXPECT_EQ(fens_in(run.out), Lines{"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 1"});
    EXPECT_EQ(split_lines(run.out).back(), "readyok");
}

TEST(UciProtocol, QuitEndsTheLoopAndLaterLinesAreNotRead) {
    // Extra words after quit still end the loop, so the second isready and the d get no reply.
    const EngineRun run = run_engine({}, "isready\nquit now\nisready\nd\n");
    EXPECT_EQ(run.out, "readyok\n");
    EXPECT_EQ(run.exitCode, 0);
}

TEST(UciProtocol, EndOfInputEndsTheLoop) {
    const EngineRun empty = run_engine({}, "");
    EXPECT_EQ(empty.out, "");
    EXPECT_EQ(empty.exitCode, 0);

    // A last line without a line end is still served.
    const EngineRun unterminated = run_engine({}, "isready");
    EXPECT_EQ(unterminated.out, "readyok\n");
    EXPECT_EQ(unterminated.exitCode, 0);
}

TEST(UciProtocol, UcinewgameRestoresTheStartPositionWithoutReply) {
    // The moves played before ucinewgame leave no trace in the diagram.
    const EngineRun run = run_engine({}, "position startpos moves e2e4 e7e5\nucinewgame\nd\n");
    EXPECT_EQ(run.out, START_DIAGRAM);
    EXPECT_EQ(diagnostics(run.err), Lines{});
}

TEST(UciProtocol, StopWithoutSearchDoesNothing) {
    const EngineRun run = run_engine({}, "stop\nisready\n");
    EXPECT_EQ(run.out, "readyok\n");
    EXPECT_EQ(diagnostics(run.err), Lines{});
}

}  // namespace
}  // namespace quarvel::test
