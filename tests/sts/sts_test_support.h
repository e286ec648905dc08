/*
 * Runs the test-suite runner in each test's own temporary folder and returns what it wrote to
 * standard error. The text and CSV reports are read back from a fixed base name inside that
 * folder.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "config/temp_folder.h"
#include "search/search_test_support.h"
#include "sts/sts_runner.h"
#include "support/cerr_capture.h"
#include "support/engine_process.h"

namespace quarvel::test {

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test-suite run in the test's own folder; what it wrote to standard error.
class StsRunTest : public TempFolderTest {
protected:
    // An empty `base` falls back to report_base(). The capture object lives for the whole call, so
    // only the runner's standard error is returned.
    std::string run(const std::string& epdPath, int depth, long long movetime, bool resume = false,
                    const std::string& base = "") {
        CerrCapture err;
        run_sts_suite(epdPath, depth, movetime, base.empty() ? report_base() : base, resume);
        return err.text();
    }
    std::string report_base() const { return (folder_ / "rapport").string(); }
    std::string text_report() const { return read_file(report_base() + ".txt"); }
    std::string csv_report() const { return read_file(report_base() + ".csv"); }
};

}  // namespace quarvel::test
