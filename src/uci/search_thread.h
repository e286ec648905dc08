#pragma once

#include <pthread.h>

#include <cstddef>

#include "board/board.h"
#include "search/search_limits.h"

namespace quarvel {

// Room for the deepest recursion the search allows, whatever the shell's stack limit.
constexpr std::size_t SEARCH_STACK_BYTES = std::size_t{64} << 20;

// The running search thread, or the last finished one until it is joined.
struct SearchThread {
    pthread_t handle{};
    bool joinable = false;  // holds a thread; changed by the command thread only

    constexpr SearchThread() = default;
    SearchThread(const SearchThread&) = delete;
    SearchThread& operator=(const SearchThread&) = delete;
    // Like std::thread: a thread left unjoined at exit ends the process abnormally.
    ~SearchThread();
};

extern SearchThread g_searchThread;

// Joins the previous, finished thread, clears the stop request, marks the search
// running and starts it on `board` (by reference) with a copy of `limits`. When no
// thread can be started, the first legal move is answered here instead, so every
// accepted "go" still gets one "bestmove".
void start_search_async(Board& board, const SearchLimits& limits, std::size_t stackBytes = SEARCH_STACK_BYTES);

// "stop" and "quit": a running search is asked to stop, and its thread has written
// its "bestmove" and ended when this returns. Without a running search: nothing.
void stop_and_join_search();

// Waits for the search thread, running or finished, without asking it to stop.
void join_search_thread();

// The end of the input: a running search with a depth or time limit is waited for,
// one without is stopped as by "stop"; either way its "bestmove" is written.
void finish_search_at_end_of_input();

}  // namespace quarvel
