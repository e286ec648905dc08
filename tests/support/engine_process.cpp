/*
 * Starts the engine executable as a child process with three pipes, its own working folder and a
 * TMPDIR inside a per-process scratch folder, then talks to it. run_engine writes all its input
 * and drains both outputs in one poll loop until both close, then reaps the child. EngineSession
 * keeps the pipes open so a test can send lines and read replies piece by piece. Every wait has a
 * deadline, so a hung engine fails the test instead of blocking it. Both paths look for sanitizer
 * reports on standard error once the engine has ended.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>
#include <utility>

extern char** environ;

namespace quarvel::test {

namespace {

// Bounds the whole input/output loop of run_engine; past it the engine is killed and the test
// fails.
constexpr auto RUN_LIMIT = std::chrono::seconds(30);

// mkdtemp replaces the XXXXXX with a unique suffix and creates the folder; its "tmp" subfolder is
// the default TMPDIR for engines. Removal errors are ignored because the destructor runs at
// process exit.
struct ScratchRoot {
    std::filesystem::path path;

    ScratchRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quarvel_uci_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path = pattern;
        std::filesystem::create_directory(path / "tmp");
    }
    ~ScratchRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// One read of at most 64 KiB per call. End of file or a hard error marks the stream closed; EINTR
// and EAGAIN leave it open, so the next poll retries.
void append_available(int fd, std::string& sink, bool& open) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        sink.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        open = false;
    }
}

// Copies the environment without any existing TMPDIR entry, then adds exactly one: `tmpdir`, or
// scratch_root()/tmp when `tmpdir` is empty.
std::vector<std::string> environment_with_tmpdir(const std::string& tmpdir) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    }
    env.push_back("TMPDIR=" + (tmpdir.empty() ? (scratch_root() / "tmp").string() : tmpdir));
    return env;
}

// The pointers point into the strings' own buffers and end with the null entry execve needs.
// `texts` must outlive them and must not be resized.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_engine(int in, int out, int err, const char* workDir, char** argv, char** envp) {
    // The parent ignores SIGPIPE, and an ignored disposition survives exec, so the engine gets the
    // default back.
    signal(SIGPIPE, SIG_DFL);
    // dup2 copies do not carry O_CLOEXEC, so only fds 0, 1 and 2 survive the exec. Any failure
    // exits with 127, which exit_code_of then reports as 127.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(workDir) != 0) _exit(127);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

// A function-local static, created on first use and removed when the process exits.
const std::filesystem::path& scratch_root() {
    static const ScratchRoot root;
    return root.path;
}

// The atomic counter gives concurrent callers distinct folders: work0, work1, and so on.
std::filesystem::path fresh_work_dir() {
    static std::atomic<int> counter{0};
    const std::filesystem::path dir = scratch_root() / ("work" + std::to_string(counter++));
    std::filesystem::create_directory(dir);
    return dir;
}

namespace {

// A started engine: its process and our ends of its three pipes.
struct Spawned {
    // A pid of -1 is how callers detect a failed start. `return {}` produces it.
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
};

Spawned spawn_engine(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                     const std::string& tmpdir) {
    signal(SIGPIPE, SIG_IGN);  // the engine may exit before reading all its input

    // argv[0] is the engine's path, followed by the caller's arguments.
    std::vector<std::string> argvTexts{QUARVEL_EXE};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = environment_with_tmpdir(tmpdir);
    std::vector<char*> argv = pointers_to(argvTexts);
    std::vector<char*> envp = pointers_to(envTexts);
    // All strings and pointer arrays are built before fork, so the child only calls become_engine.
    const std::string dir = workDir.string();

    int in[2], out[2], err[2];
    // O_CLOEXEC keeps stray pipe ends out of the engine and of any other engine started meanwhile.
    // A leaked write end of its own stdin would stop the engine from ever seeing end of file.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        return {};
    }
    if (pid == 0) become_engine(in[0], out[1], err[1], dir.c_str(), argv.data(), envp.data());
    // The parent drops the child's ends. Otherwise its own copy of the output write ends would
    // keep the reads from ever reaching end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    return {pid, in[1], out[0], err[0]};
}

// Blocks until the child ends. A death by signal, such as the SIGKILL after a timeout, yields -1.
int exit_code_of(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sanitizer builds: a report from an engine fails the test that started it,
// whatever the test itself checks.
void expect_no_sanitizer_report(const std::string& err) {
    // Either marker anywhere in standard error fails the test, whatever the exit code.
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << err;
    EXPECT_EQ(err.find("runtime error:"), std::string::npos) << err;
}

}  // namespace

EngineRun run_engine(const std::vector<std::string>& args, const std::string& input,
                     const std::filesystem::path& workDir) {
    const Spawned engine = spawn_engine(args, workDir, "");
    // A failed start returns an empty run with exitCode -1.
    if (engine.pid < 0) return {};
    const pid_t pid = engine.pid;
    const int out[2] = {engine.out, -1};
    const int err[2] = {engine.err, -1};

    EngineRun run;
    std::size_t written = 0;
    int toEngine = engine.in;
    // With no input, stdin is closed at once so the engine sees end of file. poll ignores the -1
    // entry.
    if (input.empty()) {
        close(toEngine);
        toEngine = -1;
    }
    bool outOpen = true, errOpen = true;
    const auto deadline = std::chrono::steady_clock::now() + RUN_LIMIT;
    while (outOpen || errOpen) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "engine still running after the time limit";
            kill(pid, SIGKILL);
            break;
        }
        // Closed streams get fd -1 so poll skips them. The 100 ms timeout makes the deadline check
        // run regularly.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toEngine, POLLOUT, 0}};
        if (!outOpen) fds[0].fd = -1;
        if (!errOpen) fds[1].fd = -1;
        // A poll error such as EINTR just retries after the deadline check.
        if (poll(fds, 3, 100) < 0) continue;
        if (fds[0].revents != 0) append_available(out[0], run.out, outOpen);
        if (fds[1].revents != 0) append_available(err[0], run.err, errOpen);
        if (toEngine >= 0 && fds[2].revents != 0) {
            // A partial write advances `written`; the rest goes out on later POLLOUT events.
            const ssize_t n = write(toEngine, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A hard error, such as EPIPE once the engine has exited (SIGPIPE is ignored), counts
            // the input as finished so writing stops.
            if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
            // Closing after the last byte signals end of input to the engine.
            if (written == input.size()) {
                close(toEngine);
                toEngine = -1;
            }
        }
    }
    // Reached only when the deadline broke the loop before all input was written.
    if (toEngine >= 0) close(toEngine);
    close(out[0]);
    close(err[0]);

    // The child is reaped only after both pipes are closed.
    run.exitCode = exit_code_of(pid);
    expect_no_sanitizer_report(run.err);
    return run;
}

EngineRun run_engine(const std::vector<std::string>& args, const std::string& input) {
    return run_engine(args, input, fresh_work_dir());
}

// On a failed start every member stays -1, and the other methods then do nothing or return at
// once.
EngineSession::EngineSession(const std::filesystem::path& workDir, const std::string& tmpdir) {
    const Spawned engine = spawn_engine({}, workDir, tmpdir);
    pid_ = engine.pid;
    toEngine_ = engine.in;
    fromOut_ = engine.out;
    fromErr_ = engine.err;
}

EngineSession::~EngineSession() {
    // wait_exit sets pid_ to -1 after reaping. Otherwise the engine is still running or unreaped,
    // so it is killed and waited for.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {toEngine_, fromOut_, fromErr_})
        if (fd >= 0) close(fd);
}

// Loops over partial writes. Any error other than EINTR ends the loop, and after close_input
// nothing is written.
void EngineSession::send(const std::string& text) {
    std::size_t written = 0;
    while (toEngine_ >= 0 && written < text.size()) {
        const ssize_t n = write(toEngine_, text.data() + written, text.size() - written);
        if (n > 0)
            written += static_cast<std::size_t>(n);
        else if (errno != EINTR)
            break;  // the engine has gone
    }
}

void EngineSession::close_input() {
    if (toEngine_ >= 0) close(toEngine_);
    toEngine_ = -1;
}

// A poll timeout or error still returns true because more may come. A stream that reaches end of
// file has its fd closed and set to -1; next_line and wait_exit rely on that.
bool EngineSession::pump(std::chrono::milliseconds limit) {
    bool outOpen = fromOut_ >= 0, errOpen = fromErr_ >= 0;
    if (!outOpen && !errOpen) return false;
    pollfd fds[2] = {{fromOut_, POLLIN, 0}, {fromErr_, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(limit.count())) <= 0) return true;
    if (fds[0].revents != 0) append_available(fromOut_, out_, outOpen);
    if (fds[1].revents != 0) append_available(fromErr_, err_, errOpen);
    if (!outOpen) close(std::exchange(fromOut_, -1));
    if (!errOpen) close(std::exchange(fromErr_, -1));
    return true;
}

// A whole line already buffered is returned without waiting. Otherwise output is pumped in slices
// of at most 100 ms until the deadline or end of stdout. A final piece without a line end stays in
// out_.
std::optional<std::string> EngineSession::next_line(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::size_t end = out_.find('\n');
        if (end != std::string::npos) {
            std::string line = out_.substr(0, end);
            out_.erase(0, end + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || fromOut_ < 0) return std::nullopt;
        pump(std::min(left, std::chrono::milliseconds(100)));
    }
}

// Example: with prefix "bestmove" and output "info depth 1\nbestmove e2e4\n", both lines are
// returned. `left` is clamped at zero so a line already buffered is still taken after the
// deadline.
std::vector<std::string> EngineSession::lines_until(const std::string& prefix, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> lines;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const std::optional<std::string> line = next_line(std::max(left, std::chrono::milliseconds(0)));
        if (!line) {
            ADD_FAILURE() << "no line beginning \"" << prefix << "\" came; standard error:\n" << err_;
            return lines;
        }
        lines.push_back(*line);
        if (line->rfind(prefix, 0) == 0) return lines;
    }
}

// The remaining time is truncated to milliseconds, for example 1500 µs to 1 ms, so the loop ends
// once it reaches 0. If both streams have ended, the rest of the duration is slept away.
void EngineSession::collect_for(std::chrono::microseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() < 0) return;
        if (!pump(left)) {
            std::this_thread::sleep_until(deadline);
            return;
        }
        if (left.count() == 0) return;
    }
}

// Searches only past errTaken_, so each call hands out new text only. Example: err_
// "a\nready\nb\n", errTaken_ 0, line "ready": found is 2, errTaken_ becomes 8, and the result is
// {"a","ready"}.
std::vector<std::string> EngineSession::errors_until(const std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const std::string wanted = line + "\n";
    std::size_t found;
    while ((found = err_.find(wanted, errTaken_)) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline || !pump(std::chrono::milliseconds(100))) {
            ADD_FAILURE() << "no line \"" << line << "\" on standard error:\n" << err_;
            return {};
        }
    }
    const std::size_t begin = errTaken_;
    errTaken_ = found + wanted.size();
    return split_lines(err_.substr(begin, errTaken_ - begin));
}

int EngineSession::wait_exit(std::chrono::milliseconds limit) {
    // Closing stdin first lets an engine that reads until end of file finish. Pumping meanwhile
    // keeps it from blocking on a full pipe.
    close_input();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (fromOut_ >= 0 || fromErr_ >= 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "engine still running after the time limit";
            kill(pid_, SIGKILL);
            break;
        }
        pump(std::chrono::milliseconds(100));
    }
    const int code = exit_code_of(pid_);
    // Reset so the destructor does not kill or wait for a process already reaped.
    pid_ = -1;
    expect_no_sanitizer_report(err_);
    return code;
}

std::vector<std::string> EngineSession::remaining_lines() const { return split_lines(out_); }

// getline drops each '\n'. A trailing line end adds no empty line, and a last piece without one is
// still returned.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<std::string> diagnostics(const std::string& err) {
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(err)) {
        // Drops only lines that begin with this exact prefix; all other lines are kept in order.
        if (line.rfind("info string Syzygy (repli embarque) : ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fens_in(const std::string& out) {
    std::vector<std::string> fens;
    for (const std::string& line : split_lines(out)) {
        // Strips the 5 characters of "FEN: ".
        if (line.rfind("FEN: ", 0) == 0) fens.push_back(line.substr(5));
    }
    return fens;
}

}  // namespace quarvel::test
