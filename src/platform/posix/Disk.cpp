#include "platform/Disk.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::platform {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask
/// A remover holds a file for a moment only; a mark waits that long for it.
constexpr int kAttempts = 100;
constexpr auto kPause = std::chrono::milliseconds(1);

/// Locks the whole file without waiting.
bool Lock(int file, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return fcntl(file, F_OFD_SETLK, &lock) == 0;
}

bool IsLockedByOther() {
    return errno == EAGAIN || errno == EACCES;
}

/// Whether `path` still names the file that is open as `file`.
bool StillNamed(int file, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(file, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

bool FlushToDisk(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return false;
    // EINVAL: this file system has nothing to flush.
    const bool flushed = fsync(file) == 0 || errno == EINVAL;
    const int reason = errno;
    close(file);
    errno = reason;
    return flushed;
}

WriteMark::~WriteMark() {
    if (descriptor_ >= 0) close(descriptor_);
}

bool WriteMark::Take(const std::string& path) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kNewFileMode);
        if (file < 0) return false;
        if (!Lock(file, F_WRLCK) && IsLockedByOther()) {
            close(file);
            std::this_thread::sleep_for(kPause);
            continue;
        }
        // A remover may have taken the file away before it was ours.
        if (StillNamed(file, path)) {
            if (descriptor_ >= 0) close(descriptor_);
            descriptor_ = file;
            return true;
        }
        close(file);
    }
    errno = EBUSY;
    return false;
}

void RemoveUnlessMarked(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) return;
    struct stat status {};
    if (fstat(file, &status) == 0 && S_ISREG(status.st_mode) && Lock(file, F_RDLCK) && StillNamed(file, path)) {
        unlink(path.c_str());
    }
    close(file);
}

}  // namespace vorlane::platform
