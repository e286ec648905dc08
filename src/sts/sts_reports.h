#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "sts/sts_outcome.h"

namespace quarvel {

// One report file, kept open for the whole run.
struct ReportFile {
    std::string path;
    std::ofstream stream;
    bool failed = false;  // a write has failed (reported once)
};

// The two reports of a test-suite run, named after the base name.
struct StsReports {
    ReportFile text;
    ReportFile csv;
};

enum class ReportStart { Stopped, Fresh, Resumed };

// Opens both reports: emptied for a fresh run, for appending when resumption was
// asked for and the earlier CSV report has usable rows (read into resumeTable).
// Nothing is emptied or created unless both reports can be written.
ReportStart open_reports(StsReports& reports, const std::string& epdPath, const std::string& baseName, bool resume,
                         ResumeTable& resumeTable);

void write_report_header(StsReports& reports, const std::string& epdPath, std::int32_t depth, std::int64_t movetime);
void write_resumption_line(StsReports& reports, std::uint64_t entries);

// The text line, the CSV row and the progress line of one searched position.
void write_position_lines(StsReports& reports, const StsOutcome& outcome, const StsCounters& counters);

void write_closing_lines(StsReports& reports, const StsCounters& counters);

}  // namespace quarvel
