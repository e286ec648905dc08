/*
 * Runs the engine executable as a child process for the tests and collects what it writes.
 * run_engine builds argv from QUARVEL_EXE and an environment whose TMPDIR points into a
 * per-process scratch folder, then forks; the child moves three pipes onto its standard input,
 * output and error and execs. The parent then polls both output pipes while feeding the input,
 * until both reach end of file or the time limit kills the child, and finally reaps it for the
 * exit code. scratch_root creates its folder on first use and removes it at normal process exit,
 * and fresh_work_dir makes numbered subfolders inside it.
 */
#include "uci/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

// Declared here for environment_with_tmpdir, which copies the parent's variables from it.
extern char** environ;

namespace quarvel::test {

namespace {

// Wall-clock budget for one run_engine call, checked before each poll; once it passes, the child
// gets SIGKILL and the test fails.
constexpr auto RUN_LIMIT = std::chrono::seconds(30);

// Owns a uniquely named folder with a tmp subfolder; the destructor deletes the whole tree and
// discards any error so that destruction never throws.
struct ScratchRoot {
    std::filesystem::path path;

    ScratchRoot() {
        // mkdtemp rewrites the trailing XXXXXX in place, which is why the pattern is a mutable
        // string passed through data().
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

// Reads once after poll reported activity, at most 64 KiB, and appends to sink. End of file (n ==
// 0) or any error other than EINTR or EAGAIN marks the stream closed, so the loop stops polling
// it; EINTR and EAGAIN leave it open for the next round.
void append_available(int fd, std::string& sink, bool& open) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        sink.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        open = false;
    }
}

// Copies every variable except any TMPDIR entry, then appends one TMPDIR for scratch_root()/tmp,
// so the child sees exactly one. The first call also creates the scratch root.
std::vector<std::string> environment_with_tmpdir() {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "TMPDIR=", 7) != 0) env.emplace_back(*e);
    }
    env.push_back("TMPDIR=" + (scratch_root() / "tmp").string());
    return env;
}

// Builds the null-terminated array execve expects. The pointers point into texts, so texts must
// outlive the result and must not be resized.
std::vector<char*> pointers_to(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Only async-signal-safe calls between fork and exec.
[[noreturn]] void become_engine(int in, int out, int err, const char* workDir, char** argv, char** envp) {
    // run_engine sets SIGPIPE to ignored in the parent, and an ignored disposition survives exec,
    // so the child restores the default first.
    signal(SIGPIPE, SIG_DFL);
    // Exit status 127 marks a failed redirect, chdir or exec. The pipe ends carry O_CLOEXEC, so
    // the originals close at exec, while the dup2 copies on 0, 1 and 2 stay open.
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(workDir) != 0) _exit(127);
    execve(argv[0], argv, envp);
    _exit(127);
}

}  // namespace

// Function-local static: the folder is created on the first call, under thread-safe
// initialisation, and removed by ScratchRoot's destructor at normal process exit.
const std::filesystem::path& scratch_root() {
    static const ScratchRoot root;
    return root.path;
}

std::filesystem::path fresh_work_dir() {
    static std::atomic<int> counter{0};
    // The atomic counter gives each call its own name (work0, work1, ...), even when tests run on
    // several threads.
    const std::filesystem::path dir = scratch_root() / ("work" + std::to_string(counter++));
    std::filesystem::create_directory(dir);
    return dir;
}

EngineRun run_engine(const std::vector<std::string>& args, const std::string& input,
                     const std::filesystem::path& workDir) {
    signal(SIGPIPE, SIG_IGN);  // the engine may exit before reading all its input

    std::vector<std::string> argvTexts{QUARVEL_EXE};
    argvTexts.insert(argvTexts.end(), args.begin(), args.end());
    std::vector<std::string> envTexts = environment_with_tmpdir();
    // Both pointer arrays are built before fork, so the child only needs the async-signal-safe
    // calls in become_engine.
    std::vector<char*> argv = pointers_to(argvTexts);
    std::vector<char*> envp = pointers_to(envTexts);
    const std::string dir = workDir.string();

    int in[2], out[2], err[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the exec'd engine; become_engine duplicates
    // only the three ends the child needs.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        // A default EngineRun has empty outputs and exitCode -1.
        return {};
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "fork failed";
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        return {};
    }
    if (pid == 0) become_engine(in[0], out[1], err[1], dir.c_str(), argv.data(), envp.data());
    // The parent must close the child's ends: while it still held out[1] or err[1], reads would
    // never see end of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);

    EngineRun run;
    std::size_t written = 0;
    int toEngine = in[1];
    // With empty input, standard input is closed at once so the engine sees end of input
    // immediately; toEngine = -1 makes poll skip that slot.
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
        // poll ignores entries with a negative fd, which is how closed streams drop out.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {toEngine, POLLOUT, 0}};
        if (!outOpen) fds[0].fd = -1;
        if (!errOpen) fds[1].fd = -1;
        // The 100 ms timeout bounds how late the deadline check can run; a failed poll, such as
        // one interrupted by a signal, simply retries.
        if (poll(fds, 3, 100) < 0) continue;
        // revents also reports POLLHUP and POLLERR, so a hung-up pipe leads to a read that returns
        // 0 and marks the stream closed.
        if (fds[0].revents != 0) append_available(out[0], run.out, outOpen);
        if (fds[1].revents != 0) append_available(err[0], run.err, errOpen);
        if (toEngine >= 0 && fds[2].revents != 0) {
            // written keeps the offset, so a partial or interrupted write resumes where the
            // previous one stopped.
            const ssize_t n = write(toEngine, input.data() + written, input.size() - written);
            if (n > 0) written += static_cast<std::size_t>(n);
            // A hard error, such as EPIPE once the engine has exited (SIGPIPE being ignored),
            // counts as everything written, so input is closed and not retried.
            if (n < 0 && errno != EINTR && errno != EAGAIN) written = input.size();
            if (written == input.size()) {
                close(toEngine);
                toEngine = -1;
            }
        }
    }
    // Reached after a timeout break while input was still pending.
    if (toEngine >= 0) close(toEngine);
    close(out[0]);
    close(err[0]);

    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal, including the SIGKILL on timeout, gives -1; otherwise the code is the
    // exit status, from 0 to 255.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

EngineRun run_engine(const std::vector<std::string>& args, const std::string& input) {
    return run_engine(args, input, fresh_work_dir());
}

// getline drops each '\n'; a trailing newline adds no empty last line, but inner empty lines stay.
// For example, "a\n\nb\n" gives {"a", "", "b"}.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> diagnostics(const std::string& err) {
    std::vector<std::string> lines;
    for (const std::string& line : split_lines(err)) {
        // rfind with position 0 only matches at the start, so this drops just the lines that begin
        // with the set-up report.
        if (line.rfind("info string Syzygy (repli embarque) : ", 0) != 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> fens_in(const std::string& out) {
    std::vector<std::string> fens;
    for (const std::string& line : split_lines(out)) {
        // substr(5) removes the five characters of "FEN: ".
        if (line.rfind("FEN: ", 0) == 0) fens.push_back(line.substr(5));
    }
    return fens;
}

}  // namespace quarvel::test
