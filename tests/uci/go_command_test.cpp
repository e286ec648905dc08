/*
 * Drives long-lived engine sessions through UCI go commands and checks the stream of replies.
 * Tests send text with send and read replies with lines_until, whose last returned line they
 * expect to begin with the text given. The order of sends and waits therefore matters: waiting for
 * readyok or bestmove marks the point where everything before it has been handled. Helpers extract
 * the depths of info lines, the first move of a principal variation, and the first legal move of a
 * position shown by d. Most tests end with quit, then check exit code 0 and, where relevant, that
 * standard error holds only the expected diagnostics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_test_util.h"
#include "support/engine_process.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

long count_beginning(const Lines& lines, const std::string& prefix) {
    // "bestmove" without the space also catches a malformed reply, which the tests want to count
    // as well.
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); });
}

// The depth of every "info depth" line, in order.
std::vector<int> info_depths(const Lines& lines) {
    // stoi reads the digits after "info depth " and stops at the next space, so "info depth 4
    // score cp 35 ..." gives 4.
    std::vector<int> depths;
    for (const std::string& line : lines)
        if (line.starts_with("info depth ")) depths.push_back(std::stoi(line.substr(11)));
    return depths;
}

// For example, one_to(3) is {1, 2, 3}, and one_to(0) is empty.
std::vector<int> one_to(int n) {
    std::vector<int> depths;
    for (int d = 1; d <= n; ++d) depths.push_back(d);
    return depths;
}

// The first move of the principal variation of an "info depth" line.
std::string pv_head(const std::string& info) {
    // For "... pv e2e4 e7e5", the head is e2e4; with a single move at the end of the line, find
    // returns npos and substr takes the rest. A line whose pv has no moves lacks " pv " and gives
    // "".
    const std::size_t pv = info.find(" pv ");
    return pv == std::string::npos ? "" : info.substr(pv + 4, info.find(' ', pv + 4) - (pv + 4));
}

Lines diagnostics_of(const EngineSession& engine) { return diagnostics(engine.err()); }

// Compared as a whole line against standard error, so its wording must match exactly.
const std::string HISTORY_FULL_NOTE =
    "info string historique de partie plein (1023 demi-coups) : premier coup legal joue sans recherche";

TEST(GoCommand, DepthLimitedSearchesReportEveryIterationThenAnswer) {
    struct Case {
        const char* go;
        int depth;
    };
    // Each case expects info lines for depths 1 to the last depth given, in order, then a bestmove
    // equal to the first pv move of the last info line.
    const Case cases[] = {
        {"go depth 1", 1},
        {"go depth 7 depth 3", 3},
        {"go depth 4 perft", 4},                           // a final "perft" is no perft request
        {"go ponder searchmoves a2a3 nodes 1 mate 1 depth 2", 2},  // other words change nothing
        {"go depth 3 wtime 600000 btime 600000 movestogo 40", 3},
    };
    // One session for all cases, so each case also checks that the engine accepts a new go after
    // answering bestmove.
    EngineSession engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        engine.send(std::string(c.go) + "\n");
        const Lines lines = engine.lines_until("bestmove ");
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(info_depths(lines), one_to(c.depth));
        EXPECT_EQ(lines.back(), "bestmove " + pv_head(lines[lines.size() - 2]));
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    EXPECT_EQ(diagnostics_of(engine), Lines{});
}

TEST(GoCommand, UnlimitedSearchesRunUntilStopAndIsreadyIsAnsweredMeanwhile) {
    struct Case {
        const char* go;
        Lines diagnostics;
    };
    // No case sets a limit the engine can reach, so no bestmove may appear until stop; an invalid
    // value is reported but still leaves the search unlimited.
    const Case cases[] = {
        {"go", {}},
        {"go infinite", {}},
        {"go depth", {}},  // a keyword without value is ignored
        {"go depth abc", {"info string valeur invalide pour depth: abc"}},
        {"go movetime 99999999999999999999999", {}},  // saturated: no deadline in reach
        {"go depth 99999999999", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.go);
        EngineSession engine;
        // go and isready in one write: readyok must come while the search is still running.
        engine.send(std::string(c.go) + "\nisready\n");
        const Lines before = engine.lines_until("readyok");
        EXPECT_EQ(count_beginning(before, "bestmove"), 0);
        engine.send("uci\n");
        EXPECT_EQ(count_beginning(engine.lines_until("uciok"), "bestmove"), 0);
        engine.send("stop\nisready\n");
        const Lines after = engine.lines_until("readyok");
        EXPECT_EQ(count_beginning(after, "bestmove "), 1) << c.go;
        // The single bestmove is expected on the line just before readyok.
        EXPECT_EQ(after[after.size() - 2].rfind("bestmove ", 0), 0u);
        engine.send("quit\n");
        EXPECT_EQ(engine.wait_exit(), 0);
        EXPECT_EQ(engine.remaining_lines(), Lines{});
        EXPECT_EQ(diagnostics_of(engine), c.diagnostics);
    }
}

TEST(GoCommand, TimedSearchesEndByThemselves) {
    EngineSession engine;
    // Each case limits the search by time or by a clock, including movetime 0 and a clock for
    // black only, so bestmove must come without stop.
    for (const char* go : {"go movetime 100", "go movetime 0", "go wtime 300 btime 300", "go btime 100000",
                           "go wtime 200 winc 50 movestogo 1"}) {
        SCOPED_TRACE(go);
        engine.send(std::string(go) + "\n");
        EXPECT_EQ(count_beginning(engine.lines_until("bestmove "), "bestmove "), 1);
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST(GoCommand, StopRightAfterGoIsNeverLost) {
    EngineSession engine;
    for (int i = 0; i < 20; ++i) {
        // One write: the stop is read before the search thread can have begun.
        engine.send("go infinite\nstop\n");
        const Lines lines = engine.lines_until("bestmove ");
        // 13 characters is "bestmove " plus a four-character move with nothing after it.
        EXPECT_EQ(lines.back().size(), 13u) << lines.back();
    }
    engine.send("stop\nisready\n");  // a stop with no search: nothing
    EXPECT_EQ(engine.lines_until("readyok"), Lines{"readyok"});
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
}

TEST(GoCommand, GoDuringASearchIsRefusedAndTheSearchGoesOn) {
    EngineSession engine;
    // The two later go commands are each expected to be refused with one line on standard error,
    // while the infinite search goes on.
    engine.send("go infinite\ngo depth 1\ngo perft 1\nisready\n");
    EXPECT_EQ(count_beginning(engine.lines_until("readyok"), "bestmove"), 0);
    engine.send("stop\nisready\n");
    EXPECT_EQ(count_beginning(engine.lines_until("readyok"), "bestmove "), 1);
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    const std::string refusal = "info string recherche deja en cours, commande go ignoree";
    EXPECT_EQ(diagnostics_of(engine), (Lines{refusal, refusal}));
}

TEST(GoCommand, QuitDuringASearchAnswersThenEnds) {
    EngineSession engine;
    engine.send("position startpos moves e2e4\ngo infinite\nisready\n");
    engine.lines_until("readyok");
    // The isready after quit must never be answered, while the running search still ends with one
    // bestmove as the last line.
    engine.send("quit\nisready\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    const Lines rest = engine.remaining_lines();
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(count_beginning(rest, "bestmove "), 1);
    EXPECT_TRUE(rest.back().starts_with("bestmove ")) << rest.back();
    EXPECT_EQ(count_beginning(rest, "readyok"), 0);
}

TEST(GoCommand, StopEndsSearchesWhoseRootCountsNoNode) {
    // Roots where the search visits no node, each searched to an unreachable depth; after the
    // first info line, stop must still produce one bestmove.
    const char* fens[] = {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",   // stalemate
                          "4k3/8/8/8/8/8/8/3QK3 w - - 0 1",   // tablebase roots
                          "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"};
    EngineSession engine;
    for (const char* fen : fens) {
        for (const char* go : {"go depth 2147483647", "go depth 99999999999"}) {
            SCOPED_TRACE(std::string(fen) + " / " + go);
            engine.send(std::string("position fen ") + fen + "\n" + go + "\n");
            ASSERT_TRUE(engine.lines_until("info depth ").back().starts_with("info depth "));
            engine.send("stop\nisready\n");
            const Lines after = engine.lines_until("readyok");
            EXPECT_EQ(count_beginning(after, "bestmove "), 1);
        }
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    EXPECT_EQ(diagnostics_of(engine), Lines{});
}

TEST(GoCommand, EndOfInputStopsASearchWithoutLimits) {
    // Each go sets no reachable limit, including depth 0; closing input must end the search with a
    // bestmove as the last line.
    for (const char* go : {"go", "go infinite", "go depth 0", "go winc 100 binc 100 movestogo 5"}) {
        SCOPED_TRACE(go);
        EngineSession engine;
        engine.send(std::string(go) + "\n");
        engine.lines_until("info depth ");
        engine.close_input();
        EXPECT_EQ(engine.wait_exit(), 0);
        const Lines rest = engine.remaining_lines();
        ASSERT_FALSE(rest.empty());
        EXPECT_TRUE(rest.back().starts_with("bestmove ")) << rest.back();
        EXPECT_EQ(count_beginning(rest, "bestmove "), 1);
    }
}

TEST(GoCommand, EndOfInputWaitsForTheSearchWithoutStoppingIt) {
    EngineSession engine;
    // With a depth limit, end of input lets the search finish: all six depths must still appear.
    engine.send("go depth 6\n");
    engine.close_input();
    EXPECT_EQ(engine.wait_exit(), 0);
    const Lines rest = engine.remaining_lines();
    EXPECT_EQ(info_depths(rest), one_to(6));
    ASSERT_FALSE(rest.empty());
    EXPECT_TRUE(rest.back().starts_with("bestmove ")) << rest.back();
}

TEST(GoCommand, NoLegalMoveAnswersNullMove) {
    EngineSession engine;
    for (const char* fen : {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3",  // mated
                            "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {                            // stalemate
        SCOPED_TRACE(fen);
        engine.send(std::string("position fen ") + fen + "\ngo depth 3\n");
        // Mate and stalemate both expect the null move 0000.
        EXPECT_EQ(engine.lines_until("bestmove ").back(), "bestmove 0000");
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// A game of `plies` knight moves from the start position.
std::string knight_shuffle(int plies) {
    // Four knight moves return to the start position, so any ply count stays legal; for example, 6
    // plies give g1f3 g8f6 f3g1 f6g8 g1f3 g8f6.
    static const char* const cycle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::string moves = "position startpos moves";
    for (int i = 0; i < plies; ++i) moves += std::string(" ") + cycle[i % 4];
    return moves + "\n";
}

// The first legal move, in generation order, of the position a "d" reply shows.
std::string first_legal_move_of(const std::string& fenLine) {
    // substr(5) drops "FEN: "; an empty move list gives 0000, as the engine answers for mate and
    // stalemate.
    Board board = testing::board_from(fenLine.substr(5));
    const std::vector<Move> moves = testing::legal_moves(board);
    return moves.empty() ? "0000" : move_to_uci(moves.front());
}

TEST(GoCommand, AFullGameHistoryPlaysTheFirstLegalMoveWithoutSearching) {
    EngineSession engine;
    // 1023 plies: the history has no record left for a move of the search.
    engine.send(knight_shuffle(1023) + "d\n");
    // Last line of the d reply: the FEN before go.
    const std::string before = engine.lines_until("FEN: ").back();
    engine.send("go depth 3\n");
    // With a full history, bestmove must be the only reply line, with no info lines before it.
    EXPECT_EQ(engine.lines_until("bestmove "), Lines{"bestmove " + first_legal_move_of(before)});
    EXPECT_EQ(engine.errors_until(HISTORY_FULL_NOTE).back(), HISTORY_FULL_NOTE);
    engine.send("d\n");
    // The position must be unchanged after this move-without-search.
    EXPECT_EQ(engine.lines_until("FEN: ").back(), before);
    // One ply less still leaves room for a search.
    for (int plies : {1021, 1022}) {
        SCOPED_TRACE(plies);
        // Each round's position command starts again from the start position, replacing the long
        // game.
        engine.send(knight_shuffle(plies) + "go depth 3\n");
        const Lines lines = engine.lines_until("bestmove ");
        EXPECT_EQ(info_depths(lines), one_to(3));
        EXPECT_NE(lines.back(), "bestmove 0000");
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    // The note is expected exactly once over the whole session: the 1021 and 1022 ply games must
    // not produce it.
    EXPECT_EQ(diagnostics_of(engine), Lines{HISTORY_FULL_NOTE});
}

}  // namespace
}  // namespace quarvel::test
