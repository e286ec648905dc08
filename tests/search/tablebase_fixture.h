#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <tbprobe.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/cerr_capture.h"
#include "support/own_temp_root.h"
#include "tablebase/syzygy.h"

namespace quarvel::test {

// The compiled-in 3- and 4-piece tables loaded from a cache in this process's own
// temporary folder while alive; unloaded again afterwards, so other tests see none.
class LoadedTablebases {
public:
    LoadedTablebases() {
        const std::filesystem::path folder = own_temp_root() / "search_tables";
        std::filesystem::create_directories(folder);
        std::optional<std::string> old;
        if (const char* value = std::getenv("TMPDIR")) old = value;
        ::setenv("TMPDIR", folder.c_str(), 1);
        {
            CerrCapture report;
            loaded_ = syzygy_init("");
        }
        if (old)
            ::setenv("TMPDIR", old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~LoadedTablebases() {
        // The library complains on its C streams about tables it releases.
        std::fflush(stderr);
        const int saved = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::close(null);
        tb_init("");
        TB_LARGEST = 0;  // an empty folder list frees the tables but keeps the count
        ::dup2(saved, 2);
        ::close(saved);
    }
    LoadedTablebases(const LoadedTablebases&) = delete;
    LoadedTablebases& operator=(const LoadedTablebases&) = delete;

    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace quarvel::test
