#pragma once

#include <cstdint>
#include <string>

namespace quarvel {

// Batch mode: searches every position of an EPD suite at a fixed depth and/or time
// (a value below 1 means no such limit), scores the moves played and writes the
// reports <reportBase>.txt and <reportBase>.csv as it goes; with resume, positions
// already in the CSV report are counted without being searched again.
void run_sts_suite(const std::string& epdPath, std::int32_t depth, std::int64_t movetime, const std::string& reportBase,
                   bool resume);

}  // namespace quarvel
