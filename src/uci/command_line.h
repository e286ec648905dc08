#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarvel {

// What the process was asked to do on its command line.
struct CommandLine {
    std::string epdFile;
    std::int32_t depth = 0;
    std::int64_t movetime = 0;
    std::string reportBase;
    bool resume = false;
    bool testSuiteRequested = false;
    std::string firstUnknownSwitch;  // empty when every "--" argument was understood
};

// Walks the arguments that follow the program name.
CommandLine parse_command_line(const std::vector<std::string>& args);

// A test-suite run needs a suite, a report name and at least one positive limit.
bool test_suite_request_complete(const CommandLine& commandLine);

// The warning for an unknown switch; the mode is then chosen as if it were absent.
std::string unknown_switch_message(const std::string& argument);

// The help written when a test-suite request is incomplete.
std::string usage_text(const std::string& programName);

}  // namespace quarvel
