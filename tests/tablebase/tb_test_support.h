#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/cerr_capture.h"
#include "support/own_temp_root.h"
#include "tablebase/syzygy.h"

namespace quarvel::test {

namespace fs = std::filesystem;

// Points TMPDIR at a folder while alive, then puts the old value back.
class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const fs::path& folder) {
        if (const char* old = std::getenv("TMPDIR")) old_ = old;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (old_)
            ::setenv("TMPDIR", old_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ScopedTmpdir(const ScopedTmpdir&) = delete;
    ScopedTmpdir& operator=(const ScopedTmpdir&) = delete;

private:
    std::optional<std::string> old_;
};

// Sends what the probing library prints itself (C streams) to /dev/null
// while alive, so expected complaints do not clutter the test output.
class SilenceLibraryOutput {
public:
    SilenceLibraryOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        savedOut_ = ::dup(1);
        savedErr_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::close(null);
    }
    ~SilenceLibraryOutput() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, 1);
        ::dup2(savedErr_, 2);
        ::close(savedOut_);
        ::close(savedErr_);
    }
    SilenceLibraryOutput(const SilenceLibraryOutput&) = delete;
    SilenceLibraryOutput& operator=(const SilenceLibraryOutput&) = delete;

private:
    int savedOut_;
    int savedErr_;
};

inline std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline fs::path shared_syzygy_folder() { return QUARVEL_SYZYGY_DIR; }

// The compiled-in tables loaded from a cache in a folder of this process.
inline void load_embedded_tables() {
    const fs::path folder = own_temp_root() / "loaded_tables";
    fs::create_directories(folder);
    ScopedTmpdir tmpdir(folder);
    CerrCapture report;
    SilenceLibraryOutput quiet;  // the library complains when releasing probed tables
    ASSERT_TRUE(syzygy_init(""));
}

}  // namespace quarvel::test
