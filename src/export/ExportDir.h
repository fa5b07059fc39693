#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "util/ZekDir.h"

namespace vorlane {

/// An output folder. Its path is absolute and ends with "/" once it is set, because instrument files store it.
class ExportDir {
public:
    /// Stands for the root in the formats that want a volume at the start of a path.
    static constexpr std::string_view kVolumeName = "Root";

    ExportDir() = default;
    explicit ExportDir(std::string_view path) { SetPath(path); }

    /// Also takes a colon path, or one relative to the working folder.
    void SetPath(std::string_view path);
    /// The folder that holds the program.
    void CurrentAppFolder() { folder_.SetPath(XPATH::kApplication); }

    const std::string& GetPath() const { return folder_.GetPath(); }
    /// "Root:home:ann:Samples:"
    std::string GetPathClassic() const;
    /// The names of the folders from the root down.
    std::vector<std::string> Levels() const;
    /// The extension may be given with or without its dot.
    std::string MakeFilePath(std::string_view name, std::string_view extension = {}) const {
        return folder_.MakeFilePath(name, extension);
    }

    // Each enters a sub-folder, and leaves the path as it was when it fails.

    [[nodiscard]] bool OpenFolder(std::string_view name) { return folder_.OpenFolder(name); }
    /// For a symbolic link to a folder: the path becomes that folder's own.
    [[nodiscard]] bool OpenAlias(std::string_view name);
    /// Creates the folder when it is missing.
    [[nodiscard]] bool CreateFolder(std::string_view name) { return folder_.CreateFolder(name); }
    [[nodiscard]] bool SafeOpenFolder(std::string_view name) { return OpenAlias(name) || CreateFolder(name); }

    /// Leaves the last level, unless it is the only one or is not called `name`, where that is given.
    bool CloseFolder(std::string_view name = {});
    /// Creates the missing levels. On failure the path ends at the last folder that was reached.
    [[nodiscard]] bool MakeSurePathExist();

private:
    ZekDir folder_;
};

}  // namespace vorlane
