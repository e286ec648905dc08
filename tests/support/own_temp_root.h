#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace quarvel::test {

// A fresh folder of this test process under the temporary folder it was started
// with, removed when the process ends.
inline const std::filesystem::path& own_temp_root() {
    struct Root {
        Root() {
            std::string pattern = (std::filesystem::temp_directory_path() / "quarvel_tests_XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) std::abort();
            path = pattern;
        }
        ~Root() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
        std::filesystem::path path;
    };
    static const Root root;
    return root.path;
}

}  // namespace quarvel::test
