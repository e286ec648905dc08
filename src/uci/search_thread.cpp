#include "uci/search_thread.h"

#include <exception>
#include <string>

#include "search/iterative_deepening.h"
#include "search/node_limits.h"
#include "search/search_control.h"
#include "uci/bestmove_answer.h"
#include "uci/console_output.h"
#include "uci/info_line.h"
#include "uci/large_stack_thread.h"
#include "uci/search_state.h"

namespace quarvel {

SearchThread g_searchThread;

SearchThread::~SearchThread() {
    if (joinable) std::terminate();
}

namespace {

// What the next search thread works on. Written by the command thread before the
// thread starts and not again until it has been joined.
struct SearchTask {
    Board* board = nullptr;
    SearchLimits limits;
};

SearchTask nextTask;

// Such a board cannot take a move to search, so the search played its first legal move.
void report_full_history(const Board& board, const SearchResult& result) {
    if (!game_history_full(board) || result.bestMove == MOVE_NONE) return;
    write_stderr("info string historique de partie plein (" + std::to_string(GAME_PLY_FULL) +
                 " demi-coups) : premier coup legal joue sans recherche\n");
}

void* search_thread_body(void*) {
    const SearchTask task = nextTask;
    const std::string answer = bestmove_answer(*task.board, [&task](Board& board) {
        SearchResult result = iterative_deepening(board, task.limits, print_info_line);
        report_full_history(board, result);
        return result;
    });
    // Cleared before the answer goes out: an interface that replies to it with
    // "go" at once must not find the search still marked as running.
    g_searching.store(false);
    write_stdout(answer);
    return nullptr;
}

}  // namespace

void start_search_async(Board& board, const SearchLimits& limits, std::size_t stackBytes) {
    join_search_thread();
    g_stopRequested.store(false);
    g_searching.store(true);
    nextTask = SearchTask{&board, limits};
    const int error = start_thread_with_stack(g_searchThread.handle, stackBytes, search_thread_body, nullptr);
    if (error == 0) {
        g_searchThread.joinable = true;
        return;
    }
    g_searching.store(false);
    write_stderr("info string impossible de lancer le thread de recherche (erreur " + std::to_string(error) +
                 ") -- repli sur le premier coup legal\n");
    write_stdout(bestmove_line(first_legal_move(board)));
}

void stop_and_join_search() {
    if (!g_searching.load()) return;
    request_stop();
    join_search_thread();
}

void finish_search_at_end_of_input() {
    // Nobody is left to send "stop": a search without limits would run for ever.
    // The last task's limits are those of the running search, if one runs.
    if (!has_depth_or_time_limit(nextTask.limits)) stop_and_join_search();
    join_search_thread();
}

void join_search_thread() {
    if (!g_searchThread.joinable) return;
    pthread_join(g_searchThread.handle, nullptr);
    g_searchThread.joinable = false;
}

}  // namespace quarvel
