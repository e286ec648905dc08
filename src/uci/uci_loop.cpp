/*
 * Reads standard input line by line and dispatches each UCI command against one board that lives
 * for the whole loop. While g_searching is set, commands that would change what the search thread
 * reads are refused and reported on standard error. "go" does this check inside cmd_go. "stop" and
 * "quit" stop and join the search thread, and the end of input goes through
 * finish_search_at_end_of_input so that a pending "bestmove" is still written.
 */
#include "uci/uci_loop.h"

#include <iostream>
#include <sstream>
#include <string>

#include "config/config_reader.h"
#include "search/tt.h"
#include "tablebase/syzygy.h"
#include "uci/console_output.h"
#include "uci/go_command.h"
#include "uci/position_command.h"
#include "uci/search_state.h"
#include "uci/search_thread.h"
#include "uci/uci_options.h"

namespace quarvel {

namespace {

// These constants fill the "id name" and "id author" lines of the uci reply.
constexpr const char* ENGINE_NAME = "Quarvel ZAB";
constexpr const char* ENGINE_VERSION = "0.47";
constexpr const char* ENGINE_AUTHOR = "Ostrevan";

// Commands that would touch what a running search reads are turned away with a note.
bool refused_while_searching(const char* refusal) {
    // The search thread clears this flag before it writes its "bestmove", so a command that
    // follows that answer is accepted.
    if (!g_searching.load()) return false;
    write_stderr(refusal);
    return true;
}

void serve_uci() {
    // The id and option lines stay unflushed until "uciok" goes out, so the whole reply is flushed
    // at once.
    write_stdout_unflushed(std::string("id name ") + ENGINE_NAME + " " + ENGINE_VERSION + "\n");
    write_stdout_unflushed(std::string("id author ") + ENGINE_AUTHOR + "\n");
    print_options();
    write_stdout("uciok\n");
}

void serve_ucinewgame(Board& board) {
    if (refused_while_searching("info string recherche en cours, ucinewgame ignoree\n")) return;
    board.set_fen(START_FEN);
    tt_clear();
}

void serve_position(Board& board, std::istream& words) {
    if (refused_while_searching("info string recherche en cours, position ignoree\n")) return;
    cmd_position(board, words);
}

void serve_setoption(std::istream& words) {
    if (refused_while_searching("info string recherche en cours, setoption ignoree\n")) return;
    cmd_setoption(words);
}

// Display is also refused, because the running search makes and unmakes moves on this same board.
void serve_display(const Board& board) {
    if (refused_while_searching("info string recherche en cours, affichage differe\n")) return;
    write_stdout(board.pretty() + "FEN: " + board.to_fen() + "\n");
}

}  // namespace

bool serve_command_line(Board& board, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    // An empty line leaves `command` empty; like any unknown command, it matches nothing, is
    // ignored and keeps the loop running.
    words >> command;

    if (command == "uci") {
        serve_uci();
    } else if (command == "isready") {
        write_stdout("readyok\n");
    } else if (command == "ucinewgame") {
        serve_ucinewgame(board);
    } else if (command == "position") {
        serve_position(board, words);
    } else if (command == "go") {
        cmd_go(board, words);
    } else if (command == "stop") {
        stop_and_join_search();
    } else if (command == "setoption") {
        serve_setoption(words);
    } else if (command == "d" || command == "print") {
        serve_display(board);
    } else if (command == "quit") {
        // stop_and_join_search does nothing when no search runs. The join that follows still
        // collects a finished but unjoined thread, whose unjoined handle would otherwise end the
        // process abnormally at exit.
        stop_and_join_search();
        join_search_thread();
        return false;
    }
    return true;
}

void uci_loop() {
    Board board;
    load_config(DEFAULT_CONFIG_FILE, g_config);
    syzygy_init("");

    std::string line;
    while (std::getline(std::cin, line)) {
        // "quit" returns here directly, because its thread has already been joined.
        if (!serve_command_line(board, line)) return;
    }
    finish_search_at_end_of_input();
}

}  // namespace quarvel
