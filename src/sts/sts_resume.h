#pragma once

#include <string>
#include <vector>

#include "sts/sts_outcome.h"

namespace quarvel {

enum class CsvReadBack { Missing, Unreadable, Read };

// Fills the table from an earlier CSV report (id, score and score_max of each
// usable row; a later row with the same id wins). Read also when no row is usable.
CsvReadBack read_resume_table(const std::string& csvPath, ResumeTable& table);

// The fields of one CSV line: double quotes toggle quoting and are dropped.
std::vector<std::string> split_csv_line(const std::string& line);

}  // namespace quarvel
