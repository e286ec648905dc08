#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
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

// Long enough for a slow sanitizer build; a hang fails the test instead of blocking it.
constexpr std::chrono::milliseconds SESSION_WAIT{30000};

// An engine driven line by line, as an interface drives it. Every wait has a limit.
class EngineSession {
public:
    // `tmpdir` replaces this process's scratch folder as the engine's TMPDIR.
    explicit EngineSession(const std::filesystem::path& workDir = fresh_work_dir(), const std::string& tmpdir = "");
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // Writes `text` (whole lines, line ends included) to the engine's standard input.
    void send(const std::string& text);
    void close_input();

    // The next line of standard output, without its line end; nothing when no whole
    // line came within `limit` or the output ended.
    std::optional<std::string> next_line(std::chrono::milliseconds limit = SESSION_WAIT);

    // Lines up to and including the first one that begins with `prefix`; a test
    // failure when it does not come within `limit`.
    std::vector<std::string> lines_until(const std::string& prefix, std::chrono::milliseconds limit = SESSION_WAIT);

    // Keeps reading the engine's output for `duration` (so that it never blocks on a
    // full pipe); the lines stay for next_line and remaining_lines.
    void collect_for(std::chrono::microseconds duration);

    // Standard error lines, from where the last call stopped, up to and including
    // `line`; a test failure when it does not come within `limit`.
    std::vector<std::string> errors_until(const std::string& line, std::chrono::milliseconds limit = SESSION_WAIT);

    // Waits for the engine to end (killing it after `limit`, a test failure) and
    // keeps what it still wrote. The exit code, -1 when it did not exit normally.
    int wait_exit(std::chrono::milliseconds limit = SESSION_WAIT);

    // Standard output lines not yet taken by next_line, once the engine has ended.
    std::vector<std::string> remaining_lines() const;
    const std::string& err() const { return err_; }

private:
    // Reads what is available within `limit`; false when nothing more can come.
    bool pump(std::chrono::milliseconds limit);

    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromOut_ = -1;
    int fromErr_ = -1;
    std::string out_;
    std::string err_;
    std::size_t errTaken_ = 0;  // how much of err_ errors_until has handed out
};

// The lines of a text, without their line ends.
std::vector<std::string> split_lines(const std::string& text);

// Whether `line` is one of `lines`.
bool contains(const std::vector<std::string>& lines, const std::string& line);

// Standard error without the tablebase set-up report, which every UCI start writes.
std::vector<std::string> diagnostics(const std::string& err);

// The board part of a "d" reply: the FEN of each "FEN: " line, in order.
std::vector<std::string> fens_in(const std::string& out);

}  // namespace quarvel::test
