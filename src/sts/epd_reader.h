#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarvel {

// One move of a "c0" list with the points it earns.
struct StsC0Entry {
    std::string san;
    std::int32_t points;
};

// One usable line of a test suite.
struct StsPosition {
    std::string fen;  // the four EPD fields, then " 0 1"
    std::vector<std::string> bm;
    std::string id;
    std::vector<StsC0Entry> c0;
    int lineNumber;
};

// The usable lines of an EPD file, in file order; lines that cannot be used are
// reported on standard error and dropped. Empty when the file cannot be opened.
std::vector<StsPosition> parse_epd_file(const std::string& path);

// Without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string trim(const std::string& text);

// What lies between the first two double quotes; empty without two of them.
std::string extract_quoted(const std::string& text);

}  // namespace quarvel
