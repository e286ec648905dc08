#pragma once

#include <istream>

namespace quarvel {

constexpr int HASH_DEFAULT_MB = 16;
constexpr int HASH_MIN_MB = 1;
constexpr int HASH_MAX_MB = 2048;

// The 27 "option name ..." lines of the "uci" reply, check options with their
// current values; written without flushing.
void print_options();

// "setoption name <name> [value <value>]": applies one option; replies, if at all,
// with "info string" lines on standard error.
void cmd_setoption(std::istream& words);

}  // namespace quarvel
