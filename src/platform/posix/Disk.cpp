#include "platform/Disk.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace vorlane::platform {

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

}  // namespace vorlane::platform
