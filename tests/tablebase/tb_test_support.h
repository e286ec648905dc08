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
#include "support/scoped_tmpdir.h"
#include "support/silence_library_output.h"
#include "tablebase/syzygy.h"

namespace quarvel::test {

namespace fs = std::filesystem;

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
