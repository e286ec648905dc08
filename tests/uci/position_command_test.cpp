/*
 * Starts one engine process per case, sends position commands followed by "d", and compares the
 * single FEN printed and the diagnostics on standard error. The cases show the rules kept: moves
 * apply one by one until the first unknown or illegal one, which is reported while earlier moves
 * stay; "position moves" continues from the current board; an unknown first word or a bare
 * "position" changes nothing; a failing fen is reported as an exception. The other tests check
 * that a bad fen or an over-long move list produces exactly one diagnostic and the command loop
 * still answers "isready".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

// Expected "d" output; AFTER_E4 shows e3 as the en passant square even though no black pawn can
// take there.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

struct PositionCase {
    const char* name;
    std::string input;     // commands sent before the closing "d"
    std::string fen;       // what "d" shows afterwards
    Lines diagnostics;     // standard error, tablebase report left out
};

// In every case the printed fullmove field is 1, even when the fen gave 52.
TEST(PositionCommand, SetsUpTheBoardOrReportsWhy) {
    const PositionCase cases[] = {
        {"moves continue the current position",
         "position startpos moves e2e4 e7e5\nposition moves g1f3\n",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 1", {}},
        {"illegal move stops the list, earlier moves stay",
         "position startpos moves e2e4 e2e4 e7e5\n", AFTER_E4,
         {"info string coup UCI non reconnu ou illegal: e2e4"}},
        {"unknown move word",
         "position startpos moves e2e4 zz\n", AFTER_E4,
         {"info string coup UCI non reconnu ou illegal: zz"}},
        {"a word other than moves after startpos drops the moves",
         "position startpos moves e2e4\nposition startpos please moves e2e4\n", START, {}},
        {"startpos alone resets",
         "position startpos moves d2d4\nposition startpos\n", START, {}},
        {"unknown first word changes nothing",
         "position startpos moves e2e4\nposition xyz moves d7d5\nposition\n", AFTER_E4, {}},
        {"fen with its six fields",
         "position fen r3k2r/8/8/8/8/8/8/R3K2R b Kq - 37 52\n",
         "r3k2r/8/8/8/8/8/8/R3K2R b Kq - 37 1", {}},
        {"fen then moves, with castling and en passant",
         "position fen 4k3/8/8/8/3p4/8/4P3/4K2R w K - 0 1 moves e1g1 e8d8 e2e4 d4e3\n",
         "3k4/8/8/8/8/4p3/8/5RK1 w - - 0 1", {}},
        {"promotion letters are lower case only",
         "position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8Q\n",
         "8/4P3/8/8/8/8/k7/4K3 w - - 0 1",
         {"info string coup UCI non reconnu ou illegal: e7e8Q"}},
        {"promotion to a knight",
         "position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8n\n",
         "4N3/8/8/8/8/8/k7/4K3 b - - 0 1", {}},
        {"fen with only a placement takes the defaults",
         "position fen 4k3/8/8/8/8/8/8/4K3\n", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", {}},
        {"fen followed directly by moves",
         "position fen moves e2e4\n", "8/8/8/8/8/8/8/8 w - - 0 1",
         {"info string coup UCI non reconnu ou illegal: e2e4"}},
        {"unknown placement character",
         "position fen rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n"
         "position startpos moves e2e4\n",
         AFTER_E4, {"info string EXCEPTION pendant position: FEN invalide: piece inconnue"}},
        {"moves on a board without kings are never legal",
         "position fen 8/8/8/8/8/8/4P3/8 w - - 0 1 moves e2e4\n",
         "8/8/8/8/8/8/4P3/8 w - - 0 1",
         {"info string coup UCI non reconnu ou illegal: e2e4"}},
    };
    // Each case gets a fresh process, so no board carries over from the case before.
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The closing "d" prints the board left by the case's commands.
        const EngineRun run = run_engine({}, c.input + "d\n");
        // Exactly one FEN must be printed: the one "d" shows.
        EXPECT_EQ(fens_in(run.out), Lines{c.fen});
        EXPECT_EQ(diagnostics(run.err), c.diagnostics);
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(PositionCommand, BadFenDoesNotStopTheLoop) {
    // The moves after the bad fen add no second diagnostic: only one line is expected.
    const EngineRun run = run_engine({}, "position fen 9x/8 w - - 0 1 moves e2e4\nisready\n");
    EXPECT_EQ(run.out, "readyok\n");
    const Lines lines = diagnostics(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    // rfind at position 0 tests only the prefix; the reason after it is not fixed here.
    EXPECT_EQ(lines[0].rfind("info string EXCEPTION pendant position: FEN invalide: ", 0), 0u);
}

TEST(PositionCommand, GameLengthLimitIsReportedAndTheLoopGoesOn) {
    // Knights shuffling back and forth: more moves than the board's history holds.
    std::string input = "position startpos moves";
    // 300 rounds of four plies give 1200 plies, beyond the 1020 plus three that the perft test
    // shows fitting.
    for (int i = 0; i < 300; ++i) input += " g1f3 g8f6 f3g1 f6g8";
    input += "\nisready\n";
    const EngineRun run = run_engine({}, input);
    EXPECT_EQ(run.out, "readyok\n");
    const Lines lines = diagnostics(run.err);
    ASSERT_EQ(lines.size(), 1u) << run.err;
    EXPECT_EQ(lines[0].rfind("info string EXCEPTION pendant position: ", 0), 0u);
}

}  // namespace
}  // namespace quarvel::test
