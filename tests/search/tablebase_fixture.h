#pragma once

#include <tbprobe.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "support/cerr_capture.h"
#include "support/own_temp_root.h"
#include "support/scoped_tmpdir.h"
#include "support/silence_library_output.h"
#include "tablebase/syzygy.h"

namespace quarvel::test {

// The compiled-in 3- and 4-piece tables loaded from a cache in this process's own
// temporary folder while alive; unloaded again afterwards, so other tests see none.
class LoadedTablebases {
public:
    LoadedTablebases() {
        const std::filesystem::path folder = own_temp_root() / "search_tables";
        std::filesystem::create_directories(folder);
        ScopedTmpdir tmpdir(folder);
        CerrCapture report;
        loaded_ = syzygy_init("");
    }
    ~LoadedTablebases() {
        SilenceLibraryOutput quiet;  // the library complains about tables it releases
        tb_init("");
        TB_LARGEST = 0;  // an empty folder list frees the tables but keeps the count
    }
    LoadedTablebases(const LoadedTablebases&) = delete;
    LoadedTablebases& operator=(const LoadedTablebases&) = delete;

    bool loaded() const { return loaded_; }

private:
    bool loaded_ = false;
};

}  // namespace quarvel::test
