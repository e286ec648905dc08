/*
 * Redirects a raw file descriptor, together with the C stream writing to it, into a file for as
 * long as the object lives. The constructor flushes the stream and saves the old descriptor before
 * pointing it at the file. restore undoes this only once, and text calls it first so every byte
 * reaches the file before it is read back.
 */
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace quarvel::test {

// Sends one of the process's own output streams to a file while it lives.
class CapturedFd {
public:
    CapturedFd(int fd, std::FILE* stream, const std::filesystem::path& file)
        : fd_(fd), stream_(stream), file_(file) {
        std::fflush(stream_);
        saved_ = dup(fd_);
        const int target = open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(target, fd_);
        close(target);
    }
    ~CapturedFd() { restore(); }
    // Not copyable: two copies would restore and close the same saved descriptor.
    CapturedFd(const CapturedFd&) = delete;
    CapturedFd& operator=(const CapturedFd&) = delete;

    std::string text() {
        restore();
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stream_);
        dup2(saved_, fd_);
        close(saved_);
        saved_ = -1;
    }

    int fd_;
    std::FILE* stream_;
    std::filesystem::path file_;
    // -1 marks the redirection as already undone.
    int saved_ = -1;
};

}  // namespace quarvel::test
