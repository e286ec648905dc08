#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "board/board.h"
#include "uci/engine_process.h"
#include "uci/search_state.h"
#include "uci/uci_loop.h"

namespace quarvel {
namespace {

// Sends one of the process's own output streams to a file while it lives.
class CapturedFd {
public:
    CapturedFd(int fd, std::FILE* stream, const std::filesystem::path& file)
        : fd_(fd), stream_(stream), file_(file) {
        std::fflush(stream_);
        saved_ = dup(fd_);
        const int target = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, fd_);
        close(target);
    }
    ~CapturedFd() { restore(); }

    std::string text() {
        restore();
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stream_);
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
    }

    int fd_;
    std::FILE* stream_;
    std::filesystem::path file_;
    int saved_ = -1;
};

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
        {"d", "info string recherche en cours, affichage differe\n"},
        {"print", "info string recherche en cours, affichage differe\n"},
    };
    Board board;
    serve_command_line(board, "position startpos moves d2d4");
    const std::string before = board.to_fen();
    const std::filesystem::path dir = test::fresh_work_dir();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SearchFlagRaised searching;
        CapturedFd out(1, stdout, dir / "out.txt");
        CapturedFd err(2, stderr, dir / "err.txt");
        EXPECT_TRUE(serve_command_line(board, c.line));
        EXPECT_EQ(out.text(), "");
        EXPECT_EQ(err.text(), c.refusal);
        EXPECT_EQ(board.to_fen(), before);
    }
}

TEST(SearchRefusal, QueriesAreStillServedWhileSearching) {
    Board board;
    const std::filesystem::path dir = test::fresh_work_dir();
    const SearchFlagRaised searching;
    CapturedFd out(1, stdout, dir / "out.txt");
    CapturedFd err(2, stderr, dir / "err.txt");
    EXPECT_TRUE(serve_command_line(board, "isready"));
    EXPECT_TRUE(serve_command_line(board, "uci"));
    EXPECT_FALSE(serve_command_line(board, "quit"));
    const std::string written = out.text();
    EXPECT_EQ(written.rfind("readyok\nid name Quarvel ZAB 0.47\n", 0), 0u) << written;
    EXPECT_EQ(err.text(), "");
}

}  // namespace
}  // namespace quarvel
