/*
 * Runs an EPD suite in batch mode, replaying the points of positions already reported when
 * resuming and searching the others. StsRun carries the limits, report streams, resume table and
 * running counters that every helper updates. Each position first needs a board; only then is its
 * key looked up. The resume table's queue for that key is consumed front-first, so repeated keys
 * match earlier rows in order. Every counted position adds its points through add_points, and the
 * closing lines report the totals.
 */
#include "sts/sts_runner.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <exception>
#include <vector>

#include "board/move_text.h"
#include "search/iterative_deepening.h"
#include "search/tt.h"
#include "sts/epd_reader.h"
#include "sts/expected_move_analysis.h"
#include "sts/san.h"
#include "sts/sts_points.h"
#include "sts/sts_reports.h"
#include "sts/sts_resume.h"

namespace quarvel {

namespace {

// State of one run; resumeTable is filled by open_reports only when a report is resumed.
struct StsRun {
    SearchLimits limits;
    StsReports reports;
    ResumeTable resumeTable;
    StsCounters counters;
};

// A position without an id is keyed by its lineNumber, as "ligne 12".
std::string position_key(const StsPosition& position) {
    return position.id.empty() ? "ligne " + std::to_string(position.lineNumber) : position.id;
}

// For example {"Nf3", "e4"} gives "Nf3 / e4"; an empty list gives "".
std::string joined_bm(const std::vector<std::string>& bm) {
    std::string text;
    for (const std::string& word : bm) text += (text.empty() ? "" : " / ") + word;
    return text;
}

// A negative depth becomes 0 and a movetime below 1 becomes -1. For example (-3, 0) gives depth 0
// and movetime -1.
SearchLimits fixed_limits(std::int32_t depth, std::int64_t movetime) {
    SearchLimits limits;
    limits.depth = depth < 0 ? 0 : depth;
    limits.movetime = movetime >= 1 ? movetime : -1;
    return limits;
}

// A position is resolved when it earned all the points it offered.
void add_points(StsCounters& c, std::int32_t score, std::int32_t scoreMax) {
    // The sums take every counted position, resumed or searched.
    c.scoreSum += score;
    c.scoreMaxSum += scoreMax;
    if (score == scoreMax) ++c.resolvedCount;
}

// A position already tested by an earlier run counts with the points of the
// next row stored under its key.
bool take_resumed(StsRun& run, const std::string& key) {
    const auto found = run.resumeTable.find(key);
    // An empty queue means every stored row for this key was used, so the position is searched
    // again.
    if (found == run.resumeTable.end() || found->second.empty()) return false;
    const auto [score, scoreMax] = found->second.front();
    // Popped so the next position with the same key takes the next stored row.
    found->second.pop_front();
    ++run.counters.positionsSeen;
    ++run.counters.resumedCount;
    add_points(run.counters, score, scoreMax);
    return true;
}

// The position's board, or none when its FEN is refused (reported, then skipped).
std::unique_ptr<Board> board_of(const StsPosition& position) {
    auto board = std::make_unique<Board>();
    try {
        board->set_fen(position.fen);
    } catch (const std::exception& e) {
        std::cerr << "Ligne " << position.lineNumber << " : FEN invalide (" << e.what() << "), ignoree\n";
        return nullptr;
    }
    return board;
}

std::vector<Move> resolve_bm(Board& board, const std::vector<std::string>& bm) {
    std::vector<Move> moves;
    for (const std::string& text : bm)
        if (const Move m = san_to_move(board, text); m != MOVE_NONE) moves.push_back(m);
    return moves;
}

// Searches the position, then ranks the expected move and awards the points.
StsOutcome searched_outcome(Board& board, const SearchLimits& limits, const StsPosition& position,
                            const std::string& key) {
    const std::vector<Move> expectedMoves = resolve_bm(board, position.bm);
    StsOutcome outcome;
    outcome.id = key;
    outcome.expected = joined_bm(position.bm);
    // Set only when none of the written moves could be read.
    outcome.bmUnrecognized = expectedMoves.empty();

    const auto t0 = std::chrono::steady_clock::now();
    const SearchResult result = iterative_deepening(board, limits, ProgressCallback{});
    const auto t1 = std::chrono::steady_clock::now();
    // Whole milliseconds by truncation: 2,999,999 ns gives 2.
    outcome.timeMs = std::chrono::duration_cast<std::chrono::nanoseconds>(t1 - t0).count() / 1000000;

    const Move played = result.bestMove;
    outcome.playedUci = played == MOVE_NONE ? "0000" : move_to_uci(played);
    outcome.playedSan = move_to_san(board, played);
    outcome.evalCp = result.score;
    outcome.depth = result.depth;
    outcome.nodes = static_cast<std::int64_t>(result.nodes);
    // The expected move is analysed only when the search played something other than the first
    // recognized move.
    if (!expectedMoves.empty() && played != expectedMoves.front())
        analyse_expected_move(board, expectedMoves.front(), result.depth, outcome);
    award_points(board, position, expectedMoves, played, outcome);
    return outcome;
}

void search_position(StsRun& run, Board& board, const StsPosition& position, const std::string& key) {
    StsCounters& c = run.counters;
    ++c.positionsSeen;
    // Cleared before every search, so each position starts from the same table state whatever was
    // searched before it.
    tt_clear();
    const StsOutcome outcome = searched_outcome(board, run.limits, position, key);
    // Only searched positions count here; resumed ones never re-check their moves.
    if (outcome.bmUnrecognized) ++c.unrecognizedCount;
    add_points(c, outcome.score, outcome.scoreMax);
    // Written after the counters are updated, so the lines include this position.
    write_position_lines(run.reports, outcome, c);
}

}  // namespace

void run_sts_suite(const std::string& epdPath, std::int32_t depth, std::int64_t movetime, const std::string& reportBase,
                   bool resume) {
    const std::vector<StsPosition> positions = parse_epd_file(epdPath);
    // Stops before any report is opened.
    if (positions.empty()) {
        std::cerr << "Aucune position valide chargee depuis " << epdPath << " -- arret.\n";
        return;
    }
    std::cerr << positions.size() << " positions chargees depuis " << epdPath << "\n";

    StsRun run;
    run.limits = fixed_limits(depth, movetime);
    // Counts every loaded position, including ones whose FEN is later refused.
    run.counters.positionCount = positions.size();
    // When resuming, this also fills the resume table that take_resumed consumes.
    const ReportStart start = open_reports(run.reports, epdPath, reportBase, resume, run.resumeTable);
    if (start == ReportStart::Stopped) return;
    if (start == ReportStart::Resumed) write_resumption_line(run.reports, resume_row_count(run.resumeTable));
    else write_report_header(run.reports, epdPath, depth, movetime);

    for (const StsPosition& position : positions) {
        // A refused position never wrote a row, so it must not take one that
        // belongs to a later position with the same key.
        const std::unique_ptr<Board> board = board_of(position);
        if (!board) continue;
        const std::string key = position_key(position);
        if (!take_resumed(run, key)) search_position(run, *board, position, key);
    }
    // Reached only when the reports opened; a Stopped start writes no closing lines.
    write_closing_lines(run.reports, run.counters);
}

}  // namespace quarvel
