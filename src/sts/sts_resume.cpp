/*
 * Reads back the CSV report of an earlier run into a ResumeTable keyed by each row's first column,
 * keeping the score and its maximum of every usable row in file order. read_resume_table checks
 * the path, skips the header line and hands each non-empty line to read_row. read_row splits the
 * line with split_csv_line and parses both numbers with read_int32. resume_row_count then totals
 * what was kept.
 */
#include "sts/sts_resume.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

#include "board/number_text.h"


namespace quarvel {

namespace {

// Fields 0 to 6 must exist, the last being the maximum.
constexpr std::size_t MIN_FIELDS = 7;
// A last row without its line end was cut by an interrupted write; it is trusted
// only when a field follows the maximum, so the two numbers read are whole. A cut
// inside one of the quoted first columns leaves fewer fields than that.
constexpr std::size_t MIN_FIELDS_UNTERMINATED = 8;
constexpr std::size_t SCORE_FIELD = 5;
constexpr std::size_t SCORE_MAX_FIELD = 6;

// Leading whitespace is skipped before parsing, so an empty or all-blank field yields no value and
// drops its row.
std::optional<std::int32_t> read_int32(const std::string& field) {
    const std::size_t start = field.find_first_not_of(" \t\n\v\f\r");
    if (start == std::string::npos) return std::nullopt;
    const std::optional<std::int64_t> value = parse_leading_integer(
        std::string_view(field).substr(start), std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max());
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

void read_row(const std::string& line, bool terminated, ResumeTable& table) {
    const std::vector<std::string> fields = split_csv_line(line);
    // For example "id,a,b,c,d,5,10" with a line end is kept, but without one it has only 7 fields
    // and is dropped, since "10" may be the cut start of a longer number.
    if (fields.size() < (terminated ? MIN_FIELDS : MIN_FIELDS_UNTERMINATED)) return;
    const std::optional<std::int32_t> score = read_int32(fields[SCORE_FIELD]);
    const std::optional<std::int32_t> scoreMax = read_int32(fields[SCORE_MAX_FIELD]);
    // operator[] creates the key's list on first use. A repeated id appends behind its earlier
    // rows instead of replacing them.
    if (score && scoreMax) table[fields[0]].emplace_back(*score, *scoreMax);
}

}  // namespace

// Starts with one empty field, so an empty line gives one empty field and "a," gives "a" and "".
// For example a,"b,""c""" gives a and b,"c".
std::vector<std::string> split_csv_line(const std::string& line) {
    std::vector<std::string> fields(1);
    bool open = false;
    bool fieldStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote adds one quote and skips its twin. A lone quote closes the
        // quoting, and any later characters are appended as they are.
        if (open && c == '"') {
            if (i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else {
                open = false;
            }
        } else if (fieldStart && c == '"') {
            open = true;
        } else if (c == ',' && !open) {
            fields.emplace_back();
            fieldStart = true;
            // Skips the reset below, so the character after the comma counts as a field start.
            continue;
        } else {
            fields.back() += c;
        }
        fieldStart = false;
    }
    return fields;
}

std::uint64_t resume_row_count(const ResumeTable& table) {
    std::uint64_t rows = 0;
    for (const auto& [key, points] : table) rows += points.size();
    return rows;
}

CsvReadBack read_resume_table(const std::string& csvPath, ResumeTable& table) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(csvPath, ec);
    // Tested before ec, so a missing file reports Missing rather than Unreadable.
    if (status.type() == std::filesystem::file_type::not_found) return CsvReadBack::Missing;
    // A folder opens like a file here but reads nothing.
    if (ec || std::filesystem::is_directory(status)) return CsvReadBack::Unreadable;
    std::ifstream file(csvPath);
    if (!file.is_open()) return CsvReadBack::Unreadable;
    bool header = true;
    for (std::string line; std::getline(file, line);) {
        if (header) {
            header = false;
            continue;
        }
        // eof is already set when the last line had no line end, so only that row gets the
        // stricter field count.
        if (!line.empty()) read_row(line, !file.eof(), table);
    }
    // Reaching the end sets eof and fail, which are the normal stop; only bad counts as a read
    // error. Rows read before the error stay in the table.
    return file.bad() ? CsvReadBack::Unreadable : CsvReadBack::Read;
}

}  // namespace quarvel
