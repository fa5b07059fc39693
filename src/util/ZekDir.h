#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlane {

/// The standard folders.
enum class XPATH { kApplication = 0, kApplicationSupport = 1, kDesktop = 2 };

/// A folder path that is built level by level. It keeps the form it was given, "/a/b/" or "Volume:a:b:", and always
/// ends with its separator.
class ZekDir {
public:
    ZekDir() = default;
    explicit ZekDir(std::string_view path) { SetPath(path); }

    void SetPath(std::string_view path);
    void SetPath(XPATH which);
    const std::string& GetPath() const { return path_; }

    /// Enters a sub-folder. When it is missing the path stays as it was.
    [[nodiscard]] bool OpenFolder(std::string_view name);
    /// Enters a sub-folder, creating it when it is missing. On failure the path stays as it was and `errno` says why.
    [[nodiscard]] bool CreateFolder(std::string_view name);
    /// Leaves the last level, unless it is the only one.
    void CloseFolder();

    /// The path of a file in this folder. The extension may be given with or without its dot.
    std::string MakeFilePath(std::string_view name, std::string_view extension = {}) const;

    /// The number of levels; the first is the volume, or the empty name before a leading slash.
    int SubPathCount() const;
    std::string SubPath(int level) const;

    /// Free bytes on the folder's volume (without a path, on the root's); 0 when that cannot be found out.
    std::int64_t FreeSpace() const;

private:
    /// Cuts trailing blanks and appends the separator.
    void VerifPath();
    char Separator() const { return path_.starts_with('/') ? '/' : ':'; }
    ZekDir Below(std::string_view name) const { return ZekDir(path_ + std::string(name)); }

    std::string path_;
};

}  // namespace vorlane
