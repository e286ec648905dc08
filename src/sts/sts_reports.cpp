/*
 * Opens, writes and closes the two report files of a test-suite run. open_reports must come first.
 * It reads the earlier CSV back when resumption is asked for, then probes both paths, then
 * truncates the files for a fresh run or appends to them for a resumed one. The header,
 * resumption, per-position and closing writes then follow. Every file write goes through
 * write_line, which flushes each line and records the first failure of each file; that failure is
 * reported again when the run closes.
 */
#include "sts/sts_reports.h"

#include <filesystem>
#include <iostream>

#include "sts/sts_report_lines.h"
#include "sts/sts_resume.h"

namespace quarvel {

namespace {

namespace fs = std::filesystem;

void report_write_failure(const ReportFile& report) {
    std::cerr << "ATTENTION : ecriture impossible dans " << report.path << "\n";
}

// Every line is flushed at once, so an interrupted run leaves whole lines behind.
void write_line(ReportFile& report, const std::string& text) {
    report.stream << text;
    report.stream.flush();
    // The failed flag limits the warning to one per file during the run; write_closing_lines
    // repeats it at the end.
    if (!report.stream.good() && !report.failed) {
        report.failed = true;
        report_write_failure(report);
    }
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    // This overload reports errors through ec instead of throwing, so a missing file or an error
    // simply counts as a different file.
    return fs::equivalent(a, b, ec);
}

// Whether the report can be written without emptying or creating it for good:
// opened for appending, and removed again when this opening created it.
bool writable(const std::string& path, const std::string& epdPath, bool& created) {
    std::error_code ec;
    created = !fs::exists(path, ec);
    // A report path that names the suite file itself is refused, so the suite is never
    // overwritten.
    if (!created && same_file(path, epdPath)) return false;
    // Append mode creates a missing file without truncating an existing one, so this probe changes
    // no existing content.
    std::ofstream probe(path, std::ios::app);
    return probe.is_open();
}

void remove_created(const std::string& path, bool created) {
    std::error_code ec;
    if (created) fs::remove(path, ec);
}

bool both_writable(const StsReports& reports, const std::string& epdPath) {
    bool textCreated = false, csvCreated = false;
    // If the text report fails, the CSV report is never probed and csvCreated stays false, so only
    // files this call actually created are removed.
    const bool ok = writable(reports.text.path, epdPath, textCreated) && writable(reports.csv.path, epdPath, csvCreated);
    if (!ok) {
        remove_created(reports.text.path, textCreated);
        remove_created(reports.csv.path, csvCreated);
    }
    return ok;
}

bool ends_without_line_end(const std::string& path) {
    std::error_code ec;
    // A missing, empty or unreadable file counts as ending cleanly, so no extra line end is added.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return false;
    std::ifstream in(path, std::ios::binary);
    char last = '\n';
    // Only the last byte is read.
    in.seekg(-1, std::ios::end);
    in.get(last);
    return in.good() && last != '\n';
}

// Appends after a line cut short by an interrupted write on a line of its own.
void open_for_appending(ReportFile& report) {
    const bool cut = ends_without_line_end(report.path);
    report.stream.open(report.path, std::ios::app);
    // If an earlier run stopped in the middle of a row, new rows start on a line of their own
    // instead of joining the cut one.
    if (cut && report.stream.is_open()) write_line(report, "\n");
}

// What the earlier CSV report says; false when the run must stop.
bool read_back(const std::string& csvPath, ResumeTable& resumeTable) {
    // An unreadable report stops the run, but an empty table only turns the run into a fresh one.
    if (read_resume_table(csvPath, resumeTable) == CsvReadBack::Unreadable) {
        std::cerr << "Impossible de lire le rapport precedent " << csvPath << " -- arret.\n";
        return false;
    }
    if (resumeTable.empty()) {
        std::cerr << "--continue demande mais aucun rapport precedent exploitable trouve -- "
                  << "nouveau lancement complet.\n";
    } else {
        std::cerr << resume_row_count(resumeTable) << " position(s) deja testee(s) trouvee(s) dans " << csvPath
                  << " -- reprise en cours.\n";
    }
    return true;
}

void cannot_write(const StsReports& reports) {
    std::cerr << "Impossible d'ecrire les rapports (" << reports.text.path << " / " << reports.csv.path << ")\n";
}

}  // namespace

ReportStart open_reports(StsReports& reports, const std::string& epdPath, const std::string& baseName, bool resume,
                         ResumeTable& resumeTable) {
    reports.text.path = baseName + ".txt";
    reports.csv.path = baseName + ".csv";
    if (resume && !read_back(reports.csv.path, resumeTable)) return ReportStart::Stopped;
    if (!both_writable(reports, epdPath)) {
        cannot_write(reports);
        return ReportStart::Stopped;
    }
    // A run counts as resumed only when the table holds rows. Resumption asked for with no usable
    // rows truncates the files like a fresh run.
    const bool resumed = !resumeTable.empty();
    for (ReportFile* report : {&reports.text, &reports.csv}) {
        if (resumed) open_for_appending(*report);
        else report->stream.open(report->path, std::ios::trunc);
    }
    // Opening can still fail after the probes succeeded, and such a failure also stops the run.
    if (!reports.text.stream.is_open() || !reports.csv.stream.is_open()) {
        cannot_write(reports);
        return ReportStart::Stopped;
    }
    return resumed ? ReportStart::Resumed : ReportStart::Fresh;
}

void write_report_header(StsReports& reports, const std::string& epdPath, std::int32_t depth, std::int64_t movetime) {
    write_line(reports.text, report_header(epdPath, depth, movetime));
    write_line(reports.csv, csv_header());
}

void write_resumption_line(StsReports& reports, std::uint64_t entries) {
    write_line(reports.text, resumption_line(entries));
}

void write_position_lines(StsReports& reports, const StsOutcome& outcome, const StsCounters& counters) {
    write_line(reports.text, text_report_line(outcome, counters));
    write_line(reports.csv, csv_row(outcome, counters));
    // The progress line goes to standard error only, not to either report.
    std::cerr << progress_line(outcome, counters);
}

void write_closing_lines(StsReports& reports, const StsCounters& counters) {
    for (const ReportFile* report : {&reports.text, &reports.csv})
        if (report->failed) report_write_failure(*report);
    if (counters.resumedCount > 0)
        std::cerr << counters.resumedCount
                  << " position(s) deja testee(s) (reprise), reintegrees au total sans reteste.\n";
    // Only the text report gets the closing summary; the CSV report ends with its last row.
    write_line(reports.text, text_report_closing(counters));
    std::cerr << console_closing(reports.text.path, reports.csv.path, counters);
}

}  // namespace quarvel
