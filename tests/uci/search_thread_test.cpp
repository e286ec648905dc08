/*
 * bestmove_answer runs a search callable and turns its result into a "bestmove" line. When the
 * search throws, it writes one diagnostic and answers the first legal move, with the board back at
 * ply 0 and the start FEN. start_search_async is checked to give that same single fallback answer
 * when its thread cannot start, leaving no search flag or joinable thread behind.
 * record_stack_size reads a running thread's stack size through the glibc pthread_getattr_np
 * extension, to check the size start_thread_with_stack asked for.
 */
#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "board/board.h"
#include "support/engine_process.h"
#include "uci/bestmove_answer.h"
#include "uci/captured_fd.h"
#include "uci/large_stack_thread.h"
#include "uci/search_state.h"
#include "uci/search_thread.h"

namespace quarvel::test {
namespace {

// The search to run, the line expected from bestmove_answer, and the text expected on standard
// error.
struct ThrowingSearchCase {
    const char* name;
    std::function<SearchResult(Board&)> search;
    std::string answer;
    std::string diagnostic;
};

TEST(BestmoveAnswer, AFailedSearchIsReportedAndAnsweredWithTheFirstLegalMove) {
    // Leaves three plies, one of them a null move, on the board before throwing, so the test shows
    // they are undone.
    const auto leaveMovesMade = [](Board& board) {
        board.do_move(make_move(12, 28));  // e2e4
        board.do_null_move();
        board.do_move(make_move(6, 21));  // g1f3
    };
    const ThrowingSearchCase cases[] = {
        {"standard error",
         [&](Board& board) -> SearchResult {
             leaveMovesMade(board);
             throw std::runtime_error("plus de memoire");
         },
         "bestmove b1a3\n",
         "info string EXCEPTION pendant la recherche: plus de memoire -- repli sur le premier coup legal\n"},
        {"anything else",
         [&](Board& board) -> SearchResult {
             leaveMovesMade(board);
             // A thrown value outside the std::exception hierarchy gets the "inconnue" message
             // with no text.
             throw 42;
         },
         "bestmove b1a3\n", "info string EXCEPTION inconnue pendant la recherche -- repli sur le premier coup legal\n"},
        {"no move found", [](Board&) { return SearchResult{}; }, "bestmove 0000\n", ""},
        {"a move found", [](Board&) { return SearchResult{make_move(52, 60, PROMOTION, 0), 0, 0, 0, 0, {}}; },
         "bestmove e7e8n\n", ""},
    };
    const std::filesystem::path dir = fresh_work_dir();
    for (const ThrowingSearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Board board;
        board.set_fen(START_FEN);
        CapturedFd err(2, stderr, dir / "err.txt");
        EXPECT_EQ(bestmove_answer(board, c.search), c.answer);
        EXPECT_EQ(err.text(), c.diagnostic);
        EXPECT_EQ(board.ply, 0);
        EXPECT_EQ(board.to_fen(), START_FEN);
    }
}

TEST(BestmoveAnswer, AFailedSearchWithoutLegalMoveAnswersNullMove) {
    Board board;
    // Black to move has no legal move, so the fallback itself has nothing to offer.
    board.set_fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    const std::filesystem::path dir = fresh_work_dir();
    CapturedFd err(2, stderr, dir / "err.txt");
    // std::bad_alloc derives from std::exception, so its message form is the standard one.
    const std::string answer = bestmove_answer(board, [](Board&) -> SearchResult { throw std::bad_alloc(); });
    EXPECT_EQ(answer, "bestmove 0000\n");
    EXPECT_NE(err.text().find("info string EXCEPTION pendant la recherche: "), std::string::npos);
}

TEST(SearchThread, AThreadThatCannotStartStillGetsOneAnswer) {
    Board board;
    const std::filesystem::path dir = fresh_work_dir();
    CapturedFd out(1, stdout, dir / "out.txt");
    CapturedFd err(2, stderr, dir / "err.txt");
    // No address space holds such a stack.
    start_search_async(board, SearchLimits{}, std::size_t{1} << 62);
    EXPECT_FALSE(g_searching.load());
    EXPECT_FALSE(g_searchThread.joinable);
    EXPECT_EQ(out.text(), "bestmove b1a3\n");
    const std::string diagnostic = err.text();
    EXPECT_TRUE(diagnostic.starts_with("info string impossible de lancer le thread de recherche (erreur "))
        << diagnostic;
    EXPECT_TRUE(diagnostic.ends_with(") -- repli sur le premier coup legal\n")) << diagnostic;
    // Exactly one diagnostic line.
    EXPECT_EQ(std::count(diagnostic.begin(), diagnostic.end(), '\n'), 1);
}

// If reading the attributes fails, size stays 0 and the check below fails.
void* record_stack_size(void* size) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, static_cast<std::size_t*>(size));
        pthread_attr_destroy(&attributes);
    }
    return nullptr;
}

TEST(SearchThread, TheSearchStackIsAsLargeAsAsked) {
    std::size_t size = 0;
    pthread_t thread;
    ASSERT_EQ(start_thread_with_stack(thread, SEARCH_STACK_BYTES, record_stack_size, &size), 0);
    pthread_join(thread, nullptr);
    // At least, since the stack size may be rounded up.
    EXPECT_GE(size, SEARCH_STACK_BYTES);
    // The search stack is at least 64 MiB.
    EXPECT_GE(SEARCH_STACK_BYTES, std::size_t{64} << 20);
}

}  // namespace
}  // namespace quarvel::test
