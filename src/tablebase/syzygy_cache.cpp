#include "tablebase/syzygy_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "tablebase/syzygy_embedded.h"

namespace quarvel {

namespace {

constexpr const char* CACHE_FOLDER_NAME = "quarvel_syzygy_cache";

// The temporary folder is shared with other users: only a real directory of
// ours that nobody else may write into is trusted. Everything else in it is
// reached through this descriptor, so a folder swapped for a link after the
// check is never followed.
int open_own_folder(const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    const bool trusted = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    if (!trusted) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Only a regular file holding exactly the embedded bytes is kept: the library
// trusts table contents, and damaged ones crash it in the first probe. A link
// or anything but a regular file does not count and gets replaced; O_NONBLOCK
// keeps a planted FIFO from blocking the open.
bool cached_unchanged(int folderFd, const EmbeddedFile& file) {
    const int fd = ::openat(folderFd, file.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == file.size;
    unsigned char chunk[1 << 16];
    std::uint64_t offset = 0;
    while (same && offset < file.size) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof chunk, file.size - offset));
        const ssize_t n = ::read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        same = n > 0 && std::memcmp(chunk, file.data + offset, static_cast<std::size_t>(n)) == 0;
        if (same) offset += static_cast<std::uint64_t>(n);
    }
    ::close(fd);
    return same;
}

bool write_all(int fd, const unsigned char* data, std::uint64_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::uint64_t>(n);
    }
    return true;
}

// Written aside and renamed over the name: a link planted under the name is
// replaced rather than written through, and an interrupted write never leaves
// a file of the right size with the wrong bytes.
bool write_embedded_file(int folderFd, const EmbeddedFile& file) {
    const std::string tempName = "." + std::string(file.name) + "." + std::to_string(::getpid()) + ".tmp";
    ::unlinkat(folderFd, tempName.c_str(), 0);
    const int fd = ::openat(folderFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write_all(fd, file.data, file.size);
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::renameat(folderFd, tempName.c_str(), folderFd, file.name) == 0;
    if (!ok) ::unlinkat(folderFd, tempName.c_str(), 0);
    return ok;
}

struct CacheCounts {
    int extracted = 0;
    int cached = 0;
    int failed = 0;
};

template <std::size_t N>
void update_files(int folderFd, const EmbeddedFile (&files)[N], CacheCounts& counts) {
    for (const EmbeddedFile& file : files) {
        if (cached_unchanged(folderFd, file))
            ++counts.cached;
        else if (write_embedded_file(folderFd, file))
            ++counts.extracted;
        else
            ++counts.failed;
    }
}

}  // namespace

std::string extract_embedded_to_cache() {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    // The temporary folder exists once found, so only the last level is created.
    const std::filesystem::path folder = temp / CACHE_FOLDER_NAME;
    const int folderFd = open_own_folder(folder);
    if (folderFd < 0) return {};

    CacheCounts counts;
    update_files(folderFd, syzygy_embedded::files_3, counts);
    update_files(folderFd, syzygy_embedded::files_4, counts);
    ::close(folderFd);

    std::string line = "info string Syzygy (repli embarque) : " + std::to_string(counts.extracted) +
                       " fichier(s) extrait(s), " + std::to_string(counts.cached) + " deja en cache";
    if (counts.failed != 0) line += ", " + std::to_string(counts.failed) + " ECHEC(s) d'ecriture";
    line += ", dossier=" + folder.string() + "\n";
    std::cerr << line;
    return folder.string();
}

}  // namespace quarvel
