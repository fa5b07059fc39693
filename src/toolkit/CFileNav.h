#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"
#include "util/XMessenger.h"

namespace vorlane {

/// The dialogs that choose files and folders. Each is modal, and returns false when the user cancels. UI thread only.
class CFileNav {
public:
    static constexpr std::size_t kMaxFiles = 64;

    /// `owner` is the window that a question about overwriting is centred on.
    explicit CFileNav(WindowRef owner = WindowRef::kNone) : owner_(owner) {}

    /// Offers files with this extension, given with or without its dot.
    void AddExtension(std::string_view description, std::string_view extension);
    /// Without it, a dialog starts where the previous one ended, and the first one in the user's documents.
    void SetStartFolder(std::string_view folder) { startFolder_ = folder; }

    [[nodiscard]] bool UserOpenFile(std::string_view prompt, bool several = false);
    /// A name that has none of the extensions gets the first. If that file exists, the user has agreed to replace it.
    [[nodiscard]] bool UserSaveFile(std::string_view prompt);
    /// The result is GetFolderPath.
    [[nodiscard]] bool UserSelectDir(std::string_view prompt);

    int GetFileCount() const { return static_cast<int>(names_.size()); }
    /// Empty when there is no such file.
    std::string GetFileName(int index) const;
    /// Ends with "/".
    const std::string& GetFolderPath() const { return folder_; }
    std::string GetFullPath(int index) const { return folder_ + GetFileName(index); }
    void ClearFileList();

private:
    std::vector<std::string> Ask(platform::FileRequest::Kind kind, std::string_view prompt);
    void SetFolder(std::string folder);
    void SetFiles(const std::vector<std::string>& paths);
    std::string WithExtension(std::string path) const;
    bool ConfirmReplacing(const std::string& name) const;

    WindowRef owner_;
    std::vector<platform::FileFilter> filters_;
    std::string startFolder_;
    std::string folder_;
    std::vector<std::string> names_;
};

}  // namespace vorlane
