/*
 * Holds a folder path and moves it through the tree. SetPath ends in VerifPath, which adds a
 * closing separator, and the other methods build on that: file names are appended directly, and
 * levels are counted by their separators. OpenFolder changes the path only when the folder exists,
 * so a failed step down leaves the object where it was.
 */
#include "util/ZekDir.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/Folders.h"
#include "util/ZelFile.h"

namespace vorlane {

namespace fs = std::filesystem;

void ZekDir::SetPath(std::string_view path) {
    path_ = path;
    VerifPath();
}

void ZekDir::SetPath(XPATH which) {
    switch (which) {
        case XPATH::kApplication: SetPath(platform::ProgramFolder()); break;
        case XPATH::kApplicationSupport: SetPath(platform::DataFolder()); break;
        case XPATH::kDesktop: SetPath(platform::DesktopFolder()); break;
    }
}

void ZekDir::VerifPath() {
    // For a path of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // is erased.
    path_.erase(path_.find_last_not_of(' ') + 1);
    if (!path_.empty() && path_.back() != Separator()) path_ += Separator();
}

bool ZekDir::OpenFolder(std::string_view name) {
    const ZekDir folder = Below(name);
    if (!ZelDirExist(folder.path_)) return false;
    *this = folder;
    return true;
}

bool ZekDir::CreateFolder(std::string_view name) {
    if (OpenFolder(name)) return true;
    // With the levels above it: a new account has no data folder yet.
    std::error_code error;
    fs::create_directories(NativePath(Below(name).path_), error);
    // Entering the folder decides about success, not the error code, so it does not matter if
    // someone else created it meanwhile.
    if (OpenFolder(name)) return true;
    // What stands there already is no folder: a file of that name is in the way.
    errno = error && error != std::errc::file_exists ? error.value() : ENOTDIR;
    return false;
}

void ZekDir::CloseFolder() {
    if (path_.size() < 2) return;
    // Starts before the closing separator to find the one that ends the parent: "/a/b/" becomes
    // "/a/". For "/a/" it finds position 0, and the path is left as it is.
    const std::size_t separator = path_.rfind(Separator(), path_.size() - 2);
    if (separator != std::string::npos && separator > 0) path_.erase(separator + 1);
}

std::string ZekDir::MakeFilePath(std::string_view name, std::string_view extension) const {
    std::string path = path_ + std::string(name);
    // "wav" and ".wav" give the same path, and an empty extension adds no dot.
    if (!extension.empty() && !extension.starts_with('.')) path += '.';
    return path.append(extension);
}

int ZekDir::SubPathCount() const {
    return static_cast<int>(std::ranges::count(path_, Separator()));
}

std::string ZekDir::SubPath(int level) const {
    // Past this check each search below finds its separator.
    if (level < 0 || level >= SubPathCount()) return {};
    std::size_t first = 0;
    // Skips one separator per level. "/a/b/" has three levels: 0 is the empty text before the
    // first separator, 1 is "a" and 2 is "b".
    for (; level > 0; --level) first = path_.find(Separator(), first) + 1;
    return path_.substr(first, path_.find(Separator(), first) - first);
}

std::int64_t ZekDir::FreeSpace() const {
    std::error_code error;
    // An empty path asks about the root's volume.
    const fs::space_info space = fs::space(path_.empty() ? "/" : NativePath(path_), error);
    // Counts what an unprivileged process may use; a failed query counts as no space.
    return error ? 0 : static_cast<std::int64_t>(space.available);
}

}  // namespace vorlane
