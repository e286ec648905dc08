#pragma once

#include <cstdint>
#include <string>

#include "sts/sts_outcome.h"

namespace quarvel {

// The texts that a test-suite run writes, each a whole line (or lines) with its
// line ends. The counters are those already updated for the position.
std::string report_header(const std::string& epdPath, std::int32_t depth, std::int64_t movetime);
std::string csv_header();
std::string resumption_line(std::uint64_t entries);
std::string text_report_line(const StsOutcome& outcome, const StsCounters& counters);
std::string csv_row(const StsOutcome& outcome, const StsCounters& counters);
std::string progress_line(const StsOutcome& outcome, const StsCounters& counters);
std::string text_report_closing(const StsCounters& counters);
std::string console_closing(const std::string& textPath, const std::string& csvPath, const StsCounters& counters);

// Points won out of points available, in percent, as "%g" writes it; 0 without points.
std::string format_percentage(std::int64_t scoreSum, std::int64_t scoreMaxSum);

}  // namespace quarvel
