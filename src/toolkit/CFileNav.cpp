/*
 * Runs the file dialogs and keeps the answer as one folder plus file names. Ask clears the
 * previous answer first, so a cancelled dialog leaves none behind; otherwise SetFiles or SetFolder
 * stores the new one. The folder of the latest answer is shared by all objects as the next
 * starting place, unless an object has a start folder of its own.
 */
#include "toolkit/CFileNav.h"

#include <algorithm>
#include <filesystem>

#include "toolkit/XAlert.h"
#include "util/Text.h"

namespace vorlane {
namespace {

using Kind = platform::FileRequest::Kind;

/// Where the previous dialog ended.
std::string& LastFolder() {
    static std::string folder;
    return folder;
}

}  // namespace

// The dot is dropped here and put back by WithExtension, so ".wav" and "wav" act alike.
void CFileNav::AddExtension(std::string_view description, std::string_view extension) {
    if (extension.starts_with('.')) extension.remove_prefix(1);
    filters_.push_back({std::string(description), std::string(extension)});
}

bool CFileNav::UserOpenFile(std::string_view prompt, bool several) {
    SetFiles(Ask(several ? Kind::kOpenSeveral : Kind::kOpenOne, prompt));
    return !names_.empty();
}

bool CFileNav::UserSaveFile(std::string_view prompt) {
    for (;;) {
        const std::vector<std::string> typed = Ask(Kind::kSave, prompt);
        if (typed.empty()) return false;
        // The extension is added before the test for an existing file, so that the question
        // concerns the name really returned.
        SetFiles({WithExtension(typed.front())});
        std::error_code ignored;
        if (!std::filesystem::exists(GetFullPath(0), ignored) || ConfirmReplacing(GetFileName(0))) return true;
        // After a refusal the dialog opens again in the folder just chosen, which also stays the
        // start folder of this object's later dialogs.
        startFolder_ = folder_;
    }
}

bool CFileNav::UserSelectDir(std::string_view prompt) {
    const std::vector<std::string> chosen = Ask(Kind::kFolder, prompt);
    if (chosen.empty()) return false;
    SetFolder(chosen.front());
    return true;
}

std::string CFileNav::GetFileName(int index) const {
    return index >= 0 && index < GetFileCount() ? names_[index] : std::string();
}

void CFileNav::ClearFileList() {
    folder_.clear();
    names_.clear();
}

std::vector<std::string> CFileNav::Ask(Kind kind, std::string_view prompt) {
    ClearFileList();
    return platform::WindowSystem::Get().ChooseFiles({.kind = kind,
                                                      .title = std::string(prompt),
                                                      .folder = startFolder_.empty() ? LastFolder() : startFolder_,
                                                      .filters = filters_});
}

void CFileNav::SetFolder(std::string folder) {
    // GetFullPath simply joins folder and name, so the slash must be there.
    if (!folder.ends_with('/')) folder += '/';
    LastFolder() = folder_ = std::move(folder);
}

void CFileNav::SetFiles(const std::vector<std::string>& paths) {
    for (const std::filesystem::path path : paths) {
        if (names_.size() == kMaxFiles) break;
        // Only the first path sets the folder, so GetFullPath is right for the others only if they
        // share it.
        if (names_.empty()) SetFolder(path.parent_path());
        names_.push_back(path.filename());
    }
}

std::string CFileNav::WithExtension(std::string path) const {
    const auto fits = [&](const platform::FileFilter& filter) { return path.ends_with('.' + filter.extension); };
    // With filters wav and aif, "take" becomes "take.wav", while "take.aif" stays as it is.
    if (!filters_.empty() && std::ranges::none_of(filters_, fits)) path += '.' + filters_.front().extension;
    return path;
}

bool CFileNav::ConfirmReplacing(const std::string& name) const {
    // Enter cancels like Escape, so that pressing it twice in haste destroys nothing.
    constexpr int kReplace = 2;
    XAlert alert(460, 120);
    alert.SetBackground("warning.png");
    alert.AddTitle("Replace the existing file?");
    alert.AddLabel(Format("\"%s\" already exists in this folder. Its contents will be lost.", name.c_str()));
    alert.AddButton("Cancel", -200, -110, XAlert::kCancel);
    alert.AddButton("Replace", -100, -10, kReplace);
    return alert.ShowModal(owner_) == kReplace;
}

}  // namespace vorlane
