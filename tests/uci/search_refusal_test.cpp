/*
 * Calls serve_command_line in this process with g_searching raised, to check that commands
 * changing the board or options get one refusal line on standard error, no output, and leave the
 * board and configuration as they were. Queries such as "isready", "uci" and "quit" are still
 * served. SearchFlagRaised holds the flag up for a scope and lowers it when destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "config/engine_config.h"
#include "support/engine_process.h"
#include "uci/captured_fd.h"
#include "uci/search_state.h"
#include "uci/uci_loop.h"

namespace quarvel {
namespace {

using test::CapturedFd;

struct SearchFlagRaised {
    SearchFlagRaised() { g_searching = true; }
    ~SearchFlagRaised() { g_searching = false; }
};

TEST(SearchRefusal, CommandsThatTouchTheBoardAreTurnedAwayWhileSearching) {
    struct Case {
        const char* line;
        const char* refusal;
    };
    const Case cases[] = {
        {"position startpos moves e2e4", "info string recherche en cours, position ignoree\n"},
        {"ucinewgame", "info string recherche en cours, ucinewgame ignoree\n"},
        {"go perft 1", "info string recherche deja en cours, commande go ignoree\n"},
        {"go depth 1", "info string recherche deja en cours, commande go ignoree\n"},
        {"setoption name UseLMR value false", "info string recherche en cours, setoption ignoree\n"},
        {"d", "info string recherche en cours, affichage differe\n"},
        {"print", "info string recherche en cours, affichage differe\n"},
    };
    Board board;
    // A non-start board makes any reset by a refused command show in the FEN.
    serve_command_line(board, "position startpos moves d2d4");
    const std::string before = board.to_fen();
    const std::filesystem::path dir = test::fresh_work_dir();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SearchFlagRaised searching;
        CapturedFd out(1, stdout, dir / "out.txt");
        CapturedFd err(2, stderr, dir / "err.txt");
        // true means the command loop goes on.
        EXPECT_TRUE(serve_command_line(board, c.line));
        EXPECT_EQ(out.text(), "");
        EXPECT_EQ(err.text(), c.refusal);
        EXPECT_EQ(board.to_fen(), before);
    }
    // The refused setoption left the LMR setting at 1.
    EXPECT_EQ(g_config.lmr_enabled, 1);
}

TEST(SearchRefusal, QueriesAreStillServedWhileSearching) {
    Board board;
    const std::filesystem::path dir = test::fresh_work_dir();
    const SearchFlagRaised searching;
    CapturedFd out(1, stdout, dir / "out.txt");
    CapturedFd err(2, stderr, dir / "err.txt");
    EXPECT_TRUE(serve_command_line(board, "isready"));
    EXPECT_TRUE(serve_command_line(board, "uci"));
    // "quit" returns false, ending the loop even during a search.
    EXPECT_FALSE(serve_command_line(board, "quit"));
    const std::string written = out.text();
    // Prefix check: readyok comes first, then the identification lines.
    EXPECT_EQ(written.rfind("readyok\nid name Quarvel ZAB 0.47\n", 0), 0u) << written;
    EXPECT_EQ(err.text(), "");
}

}  // namespace
}  // namespace quarvel
