/*
 * Carries out each operation on the native form of its path, so callers may pass slash or colon
 * paths, except when renaming. Failures come back as false or 0. A copy is written to a temporary
 * path first and takes the target's place only once complete.
 */
#include "util/ZelFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "util/FileReplacement.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kShortestPath = 2;

bool IsColonPath(std::string_view path) {
    // The leading slash decides first, so "/a/b:c" stays a slash path although it holds a colon.
    return !path.starts_with('/') && path.find(':') != std::string_view::npos;
}

}  // namespace

std::string NativePath(std::string_view path) {
    if (!IsColonPath(path)) return std::string(path);
    // The volume name is dropped: "Disk:a:b" is cut to ":a:b", which becomes "/a/b".
    std::string native(path.substr(path.find(':')));
    std::ranges::replace(native, ':', '/');
    return native;
}

bool ZelDirExist(std::string_view path) {
    std::error_code error;
    return path.size() >= kShortestPath && fs::is_directory(NativePath(path), error);
}

bool ZelFileExist(std::string_view path) {
    std::error_code error;
    return path.size() >= kShortestPath && fs::exists(NativePath(path), error);
}

std::int64_t ZelFileSize(std::string_view path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(NativePath(path), error);
    // On an error `file_size` returns the largest unsigned value, which the cast would turn into
    // -1.
    return error ? 0 : static_cast<std::int64_t>(size);
}

bool ZelFileDelete(std::string_view path) {
    return std::remove(NativePath(path).c_str()) == 0;
}

bool ZelFileRename(std::string_view from, std::string_view to) {
    if (IsColonPath(from) || IsColonPath(to)) return false;
    return std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool ZelFileCopy(std::string_view from, std::string_view to) {
    FileReplacement copy(to);
    std::error_code error;
    return fs::copy_file(NativePath(from), copy.GetTempPath(), error) && copy.Commit();
}

std::uint32_t ZelFileChecksum(std::string_view path, int words) {
    std::ifstream file(NativePath(path), std::ios::binary);
    std::uint32_t checksum = 0;
    // A read that falls short ends the loop before its word is counted: of 10 bytes, two words
    // enter the checksum and the last 2 bytes do not. With `words` at 0 or below nothing is read.
    for (std::uint32_t word = 0; words > 0 && file.read(reinterpret_cast<char*>(&word), sizeof word); --words) {
        checksum ^= word;
    }
    return checksum;
}

}  // namespace vorlane
