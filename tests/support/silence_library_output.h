#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quarvel::test {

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

}  // namespace quarvel::test
