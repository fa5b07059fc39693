/*
 * Keeps an absolute folder path and walks it by levels. SetPath normalises the input, Levels
 * splits the result into names, and the classic path, CloseFolder and MakeSurePathExist build on
 * those names.
 */
#include "export/ExportDir.h"

#include <algorithm>
#include <filesystem>

#include "util/ZelFile.h"

namespace vorlane {

namespace fs = std::filesystem;

void ExportDir::SetPath(std::string_view path) {
    std::error_code ignored;
    // Appending "" adds the closing slash. If fs::absolute fails it returns an empty path, which
    // is then passed on as for empty input.
    folder_.SetPath(path.empty() ? "" : (fs::absolute(NativePath(path), ignored) / "").string());
}

std::string ExportDir::GetPathClassic() const {
    std::string path = std::string(kVolumeName) + ':';
    for (const std::string& level : Levels()) path += level + ':';
    return path;
}

std::vector<std::string> ExportDir::Levels() const {
    std::vector<std::string> levels;
    for (const fs::path& level : fs::path(GetPath()).relative_path()) {
        // The closing slash yields an empty last element, which is no level.
        if (!level.empty()) levels.push_back(level.string());
    }
    return levels;
}

bool ExportDir::OpenAlias(std::string_view name) {
    const fs::path link = MakeFilePath(name);
    std::error_code error;
    if (!fs::is_symlink(link, error) || !fs::is_directory(link, error)) return false;
    const fs::path target = fs::canonical(link, error);
    if (error) return false;
    // Reached only once the target is resolved, so a failure leaves the path alone.
    SetPath(target.string());
    return true;
}

bool ExportDir::CloseFolder(std::string_view name) {
    const std::vector<std::string> levels = Levels();
    if (levels.size() < 2 || (!name.empty() && name != levels.back())) return false;
    folder_.CloseFolder();
    return true;
}

bool ExportDir::MakeSurePathExist() {
    if (GetPath().empty()) return false;
    // Taken before the path goes back to the root. The walk stops at the first failure, and a
    // linked level continues in its target, so the final path may differ from the one set.
    const std::vector<std::string> levels = Levels();
    SetPath("/");
    return std::ranges::all_of(levels, [this](const std::string& level) { return SafeOpenFolder(level); });
}

}  // namespace vorlane
