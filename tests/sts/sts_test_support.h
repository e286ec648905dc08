#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/move_text.h"
#include "board/movegen.h"
#include "config/temp_folder.h"
#include "sts/sts_runner.h"
#include "support/cerr_capture.h"

namespace quarvel::test {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline Board board_at(const std::string& fen) {
    Board b;
    b.set_fen(fen);
    return b;
}

// The legal move with this UCI text; MOVE_NONE when there is none.
inline Move uci_move(Board& b, const std::string& uci) {
    ScoredMove list[MAX_MOVES];
    const int n = generate_legal(b, list);
    for (int i = 0; i < n; ++i)
        if (move_to_uci(list[i].move) == uci) return list[i].move;
    return MOVE_NONE;
}

// A test-suite run in the test's own folder; what it wrote to standard error.
class StsRunTest : public TempFolderTest {
protected:
    std::string run(const std::string& epdPath, int depth, long long movetime, bool resume = false,
                    const std::string& base = "") {
        CerrCapture err;
        run_sts_suite(epdPath, depth, movetime, base.empty() ? report_base() : base, resume);
        return err.text();
    }
    std::string report_base() const { return (folder_ / "rapport").string(); }
    std::string text_report() const { return read_file(report_base() + ".txt"); }
    std::string csv_report() const { return read_file(report_base() + ".csv"); }
};

}  // namespace quarvel::test
