/*
 * Formats one completed search iteration as a UCI info line.
 */
#include "uci/info_line.h"

#include <cstdint>

#include "board/move_text.h"
#include "uci/console_output.h"

namespace quarvel {

std::string info_line_text(const SearchResult& result) {
    // For example, 50000 nodes in 200 ms give 250000 nps. At 0 ms the node count itself is
    // reported, which avoids a division by zero.
    const std::uint64_t nps = result.timeMs > 0 ? result.nodes * 1000 / result.timeMs : result.nodes;
    std::string line = "info depth " + std::to_string(result.depth) + " score cp " + std::to_string(result.score) +
                       " nodes " + std::to_string(result.nodes) + " nps " + std::to_string(nps) + " time " +
                       std::to_string(result.timeMs) + " pv";
    // Each move gets a leading blank, so an empty pv leaves the line ending in a bare "pv".
    for (const Move m : result.pv) line += " " + move_to_uci(m);
    line += "\n";
    return line;
}

void print_info_line(const SearchResult& result) { write_stdout(info_line_text(result)); }

}  // namespace quarvel
