#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sts/sts_outcome.h"

namespace quarvel {

enum class CsvReadBack { Missing, Unreadable, Read };

// Fills the table from an earlier CSV report (id, score and score_max of each
// usable row, every row kept). Read also when no row is usable.
CsvReadBack read_resume_table(const std::string& csvPath, ResumeTable& table);

// The number of rows the table holds.
std::uint64_t resume_row_count(const ResumeTable& table);

// The fields of one CSV line. A field that starts with a double quote is quoted:
// inside it "" is one quote, a lone quote ends the quoting and commas belong to
// the field, so a line cut inside a quoted field ends with that field.
std::vector<std::string> split_csv_line(const std::string& line);

}  // namespace quarvel
