/*
 * Thin wrappers over the POSIX calls with which a preference change is written, flushed and
 * renamed into place. A failure comes back as -1 or false, with errno left for the caller to
 * report. No state is kept between calls, so one shared instance can serve several stores.
 */
#include "platform/PrefStoreFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace sw {

int PrefStoreFiles::CreateFresh(const std::string& path) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path.c_str(), kFlags, 0600);
    // With O_EXCL, anything already at the path fails with EEXIST, even a dangling link; after the
    // unlink, the open is tried just once more.
    if (fd < 0 && errno == EEXIST && ::unlink(path.c_str()) == 0) fd = ::open(path.c_str(), kFlags, 0600);
    return fd;
}

bool PrefStoreFiles::WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write returning 0 sets no errno, so EIO stands in.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool PrefStoreFiles::Sync(int fd) {
    return ::fsync(fd) == 0;
}

bool PrefStoreFiles::Close(int fd) {
    return ::close(fd) == 0;
}

bool PrefStoreFiles::Rename(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool PrefStoreFiles::SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int rc = ::fsync(fd);
    // Saved first, as close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
        errno = err;
        return false;
    }
    return true;
}

bool PrefStoreFiles::Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

PrefStoreFiles& PrefStoreFiles::Real() {
    static PrefStoreFiles real;
    return real;
}

}  // namespace sw
