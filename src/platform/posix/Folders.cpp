/*
 * Finds the folders that the program reads from and writes to. An absolute path in an environment
 * variable comes first, then a place below the home folder, for which the user database stands in
 * when HOME is of no use. The program's own place comes from the running executable instead.
 * Nothing is created or remembered, so a changed environment shows at the next call.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;

// A lone "/" stays, as an empty string means "no folder" here: "/a//" becomes "/a", and "//"
// becomes "/".
std::string WithoutClosingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

/// The folder that an environment variable names; empty unless that is an absolute path.
std::string FolderFromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    return value && value[0] == '/' ? WithoutClosingSlash(value) : std::string();
}

std::string BaseFolder(const char* variable, const char* belowHome) {
    const std::string folder = FolderFromEnvironment(variable);
    return folder.empty() ? HomeFolder() + belowHome : folder;
}

/// The desktop environment records the folder, whose name depends on the language, as XDG_DESKTOP_DIR="$HOME/...".
std::string ConfiguredDesktop() {
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
    constexpr std::string_view kHome = "$HOME";
    std::ifstream file(ConfigFolder() + "/user-dirs.dirs");
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(kKey)) continue;
        // Takes what stands between the quotes, here $HOME/Bureau. If the closing quote is
        // missing, the count stays huge and substr takes the rest of the line.
        std::string folder = line.substr(kKey.size(), line.find('"', kKey.size()) - kKey.size());
        if (folder.starts_with(kHome)) folder.replace(0, kHome.size(), HomeFolder());
        return WithoutClosingSlash(folder);
    }
    // Also reached when the file cannot be opened, as the first getline then fails.
    return HomeFolder() + "/Desktop";
}

}  // namespace

std::string ProgramFolder() {
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::string ResourceFolder() {
    // From /opt/x/bin/vorlane, ProgramFolder gives /opt/x/bin, and this gives
    // /opt/x/share/vorlane.
    return fs::path(ProgramFolder()).parent_path() / "share" / "vorlane";
}

std::string HomeFolder() {
    const std::string home = FolderFromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user ? WithoutClosingSlash(user->pw_dir) : "/";
}

std::string DesktopFolder() {
    const std::string desktop = ConfiguredDesktop();
    std::error_code error;
    // The error code keeps is_directory from throwing; a folder that is gone or not absolute gives
    // the home folder.
    return desktop.starts_with('/') && fs::is_directory(desktop, error) ? desktop : HomeFolder();
}

std::string ConfigFolder() {
    return BaseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string DataFolder() {
    return BaseFolder("XDG_DATA_HOME", "/.local/share");
}

}  // namespace vorlane::platform
