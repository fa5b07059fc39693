/*
 * Defines pread and pread64 in the test program itself, so that calls to them land here before the
 * C library. Both either pass the call on or fail with EIO, depending on the file behind the
 * descriptor. The folder and the switch are shared by the whole process: a second FailingReads
 * replaces the folder, and the first one destroyed ends the failures.
 */
#include "support/FailingReads.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace vorlane::test {
namespace {

std::mutex mutex;
std::string failingFolder;  ///< With a closing slash. Guarded by the mutex.
std::atomic<bool> failing = false;

bool Fails(int descriptor) {
    // Checked first, so that reads need neither readlink nor the lock while nothing is meant to
    // fail.
    if (!failing) return false;
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    std::array<char, PATH_MAX> path;
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    const std::lock_guard lock(mutex);
    // The closing slash keeps /tmp/ab/x from matching the folder /tmp/a.
    return length > 0 && std::string_view(path.data(), length).starts_with(failingFolder);
}

/// The C library's version of our replacement.
template <typename Function>
Function Next(const char* name) {
    // RTLD_NEXT skips our own definition, which would otherwise call itself without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

template <typename Read, typename Position>
ssize_t ReadUnlessFailing(Read read, int descriptor, void* buffer, size_t length, Position position) {
    if (!Fails(descriptor)) return read(descriptor, buffer, length, position);
    errno = EIO;
    return -1;
}

}  // namespace

FailingReads::FailingReads(const std::string& folder) {
    const std::lock_guard lock(mutex);
    // /proc gives resolved paths, so symlinks in the folder's path must be resolved as well.
    failingFolder = std::filesystem::weakly_canonical(folder).string() + '/';
    failing = true;
}

FailingReads::~FailingReads() {
    failing = false;
}

}  // namespace vorlane::test

// The file layer's reads come here first.

extern "C" ssize_t pread(int descriptor, void* buffer, size_t length, off_t position) {
    static const auto next = vorlane::test::Next<decltype(&pread)>("pread");
    return vorlane::test::ReadUnlessFailing(next, descriptor, buffer, length, position);
}

extern "C" ssize_t pread64(int descriptor, void* buffer, size_t length, off64_t position) {
    static const auto next = vorlane::test::Next<decltype(&pread64)>("pread64");
    return vorlane::test::ReadUnlessFailing(next, descriptor, buffer, length, position);
}
