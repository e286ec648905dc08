#include "uci/console_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quarvel {

namespace {

// Standard output until protect_protocol_output gives the protocol its own stream.
std::FILE* protocolStream = stdout;

}  // namespace

void protect_protocol_output() {
    const int protocolFd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (protocolFd < 0) return;
    std::FILE* stream = ::fdopen(protocolFd, "w");
    if (stream == nullptr || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        if (stream != nullptr) std::fclose(stream);
        else ::close(protocolFd);
        return;
    }
    // Whatever still goes to stdout is a diagnostic now: let it out at once,
    // in order with standard error.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    protocolStream = stream;
}

// fwrite holds the stream's lock for the whole call, which keeps a line whole
// even when another thread writes at the same moment.
void write_stdout(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), protocolStream);
    std::fflush(protocolStream);
}

void write_stdout_unflushed(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), protocolStream);
}

void write_stderr(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace quarvel
