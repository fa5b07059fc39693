#include "util/FileReplacement.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>

#include "platform/Disk.h"
#include "util/Text.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTempPrefix = ".";
constexpr std::string_view kTempSuffix = ".tmp";

std::string FollowLink(const std::string& path) {
    std::error_code error;
    if (!fs::is_symlink(path, error) || !fs::is_regular_file(path, error)) return path;
    const fs::path target = fs::canonical(path, error);
    return error ? path : target.string();
}

std::string TempPathBeside(const fs::path& target) {
    const std::string name = CutText(target.filename().string(), NAME_MAX - kTempPrefix.size() - kTempSuffix.size());
    return target.parent_path() / (std::string(kTempPrefix) + name + std::string(kTempSuffix));
}

}  // namespace

FileReplacement::FileReplacement(std::string_view path)
    : path_(NativePath(path)), target_(FollowLink(path_)), tempPath_(TempPathBeside(target_)) {
    ZelFileDelete(tempPath_);
}

FileReplacement::~FileReplacement() {
    if (!committed_) ZelFileDelete(tempPath_);
}

bool FileReplacement::Commit() {
    // Not every file system has permissions or can flush a folder; neither puts the contents at risk.
    std::error_code ignored;
    const fs::file_status old = fs::status(target_, ignored);
    if (fs::is_regular_file(old)) fs::permissions(tempPath_, old.permissions(), ignored);

    if (!platform::FlushToDisk(tempPath_) || std::rename(tempPath_.c_str(), target_.c_str()) != 0) {
        const std::string reason = ErrnoText(errno);
        error_ = "Cannot write " + path_ + ": " + reason;
        return false;
    }
    committed_ = true;
    static_cast<void>(platform::FlushToDisk(fs::absolute(target_, ignored).parent_path()));
    return true;
}

std::string FileReplacement::NameTarget(std::string message) const {
    if (const std::size_t at = message.find(tempPath_); at != std::string::npos) {
        message.replace(at, tempPath_.size(), path_);
    }
    return message;
}

void FileReplacement::RemoveLeftover(std::string_view path) {
    const std::string named = NativePath(path);
    std::error_code error;
    if (!fs::is_symlink(named, error)) platform::RemoveUnlessMarked(TempPathBeside(named));
}

}  // namespace vorlane
