#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quarvel::test {

struct EngineRun {
    std::string out;
    std::string err;
    int exitCode = -1;  // -1 when the engine did not exit normally
};

// A folder of this test process under the temporary folder, removed when the
// process ends. The engines started here get it as TMPDIR, so their tablebase cache
// never lands in the real temporary folder.
const std::filesystem::path& scratch_root();

// A fresh empty working folder inside scratch_root().
std::filesystem::path fresh_work_dir();

// Starts the engine with `args` in `workDir`, writes `input` to its standard input,
// closes it and collects both outputs until the engine exits. A run that takes
// longer than a few seconds is killed and fails the test.
EngineRun run_engine(const std::vector<std::string>& args, const std::string& input,
                     const std::filesystem::path& workDir);

// Same, in a fresh working folder.
EngineRun run_engine(const std::vector<std::string>& args, const std::string& input);

// The lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

// Standard error without the tablebase set-up report, which every UCI start writes.
std::vector<std::string> diagnostics(const std::string& err);

// The board part of a "d" reply: the FEN of each "FEN: " line, in order.
std::vector<std::string> fens_in(const std::string& out);

}  // namespace quarvel::test
