/*
 * Gives each test its own directory under own_temp_root, named after the suite and the test. SetUp
 * empties and recreates it, and TearDown removes it. write_file puts content there and returns the
 * full path.
 */
#pragma once

#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/cerr_capture.h"
#include "support/own_temp_root.h"

namespace quarvel::test {

// A fresh folder for the running test.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterised test names contain '/', which would otherwise turn into nested
        // directories.
        for (char& ch : name) {
            if (ch == '/') ch = '_';
        }
        folder_ = own_temp_root() / name;
        // Clears anything left behind by an earlier run that did not reach TearDown.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }

    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        std::filesystem::remove_all(folder_, ec);
    }

    std::string write_file(const std::string& name, const std::string& content) {
        std::string path = (folder_ / name).string();
        // Binary mode writes the bytes unchanged, with no newline translation.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    std::filesystem::path folder_;
};

}  // namespace quarvel::test
