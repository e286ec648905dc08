/*
 * Reads an EPD test-suite file into StsPosition records, in file order. parse_epd_file trims each
 * line, skips blank lines and '#' lines, and passes the rest to read_line. read_line takes the
 * first four whitespace-separated fields as the position and hands the remainder to
 * read_operations. read_operations splits that remainder at ';' and keeps only the bm, id and c0
 * operations. A line with too few fields or with no bm word is warned about on standard error and
 * dropped.
 */
#include "sts/epd_reader.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

#include "board/number_text.h"

namespace quarvel {

namespace {

constexpr const char* TRIMMED = " \t\r\n";
constexpr int POSITION_FIELDS = 4;

// Points beyond 32 bits saturate instead of wrapping.
std::int32_t read_points(const std::string& text) {
    return static_cast<std::int32_t>(saturating_atoi(text, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

void add_bm_words(const std::string& text, std::vector<std::string>& bm) {
    std::istringstream words(text);
    // Each whitespace-separated word becomes one accepted move, so "bm Nf3 Bb5" gives two
    // alternatives.
    for (std::string word; words >> word;) bm.push_back(word);
}

void add_c0_entries(const std::string& piece, std::vector<StsC0Entry>& c0) {
    // Entries are read only from between the first two quotes, so a c0 piece without a closing
    // quote adds nothing.
    std::istringstream items(extract_quoted(piece));
    for (std::string item; std::getline(items, item, ',');) {
        item = trim(item);
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos) continue;
        // Items are split at ',', and an item without '=' is skipped. The text on either side of
        // '=' is trimmed, so ` Nf3 = 10 ` gives san "Nf3" and 10 points.
        c0.push_back({trim(item.substr(0, eq)), read_points(trim(item.substr(eq + 1)))});
    }
}

// The operations after the position fields, split at every ';'.
void read_operations(const std::string& rest, StsPosition& position) {
    std::istringstream pieces(rest);
    for (std::string piece; std::getline(pieces, piece, ';');) {
        piece = trim(piece);
        // Only the first three characters are compared, so an opcode counts only when exactly one
        // space follows it. "bm\tNf3" and "bmx" are ignored, as is any other opcode.
        const std::string opcode = piece.substr(0, 3);
        if (opcode == "bm ")
            add_bm_words(piece.substr(3), position.bm);
        else if (opcode == "id ")
            position.id = extract_quoted(piece);
        else if (opcode == "c0 ")
            add_c0_entries(piece, position.c0);
    }
}

void warn(int lineNumber, const char* what) { std::cerr << "Ligne " << lineNumber << what; }

// The position of one trimmed, non-empty line, or false when it cannot be used.
bool read_line(const std::string& line, int lineNumber, StsPosition& position) {
    std::istringstream in(line);
    std::string fields[POSITION_FIELDS];
    for (std::string& field : fields) {
        if (!(in >> field)) {
            warn(lineNumber, " : FEN incomplet, ignoree\n");
            return false;
        }
    }
    // EPD lines carry no move counters, so the counters are always set to 0 and 1 here.
    position.fen = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " 0 1";
    position.lineNumber = lineNumber;
    // After the fourth field, tellg points just past it. When that read reached the end of the
    // line, tellg would fail, so the full length is used and the operations text is empty.
    const std::streamoff consumed = in.eof() ? static_cast<std::streamoff>(line.size()) : static_cast<std::streamoff>(in.tellg());
    read_operations(line.substr(static_cast<std::size_t>(consumed)), position);
    if (position.bm.empty()) {
        warn(lineNumber, " : pas de 'bm', ignoree\n");
        return false;
    }
    return true;
}

}  // namespace

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(TRIMMED);
    if (first == std::string::npos) return {};
    // find_last_not_of cannot miss here, because at least one character outside TRIMMED was found.
    return text.substr(first, text.find_last_not_of(TRIMMED) - first + 1);
}

std::string extract_quoted(const std::string& text) {
    const std::size_t open = text.find('"');
    if (open == std::string::npos) return {};
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string::npos) return {};
    // For `id "STS.001"` this returns STS.001; an empty pair of quotes returns an empty string.
    return text.substr(open + 1, close - open - 1);
}

std::vector<StsPosition> parse_epd_file(const std::string& path) {
    std::vector<StsPosition> positions;
    std::ifstream file(path);
    std::error_code ec;
    // A folder opens like a file here but reads nothing.
    if (!file.is_open() || std::filesystem::is_directory(path, ec)) {
        std::cerr << "Impossible d'ouvrir " << path << "\n";
        return positions;
    }
    int lineNumber = 0;
    for (std::string raw; std::getline(file, raw);) {
        // Every physical line is counted, skipped ones included, so warnings name the line as it
        // stands in the file.
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // A fresh position for each line keeps bm and c0 entries from a rejected line out of the
        // next one.
        StsPosition position{};
        if (read_line(line, lineNumber, position)) positions.push_back(std::move(position));
    }
    return positions;
}

}  // namespace quarvel
