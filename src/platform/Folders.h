#pragma once

#include <string>

/// The standard folders, as absolute paths without a closing slash. None of them is created here.
namespace vorlane::platform {

/// The folder that holds the running program.
std::string ProgramFolder();
/// The pictures and the guide: `share/vorlane` beside the program's folder, in a build tree as in an installation.
std::string ResourceFolder();

std::string HomeFolder();
/// The user's Desktop folder; the home folder where there is none.
std::string DesktopFolder();
/// Where programs keep their settings (`XDG_CONFIG_HOME`).
std::string ConfigFolder();
/// Where programs keep their own files (`XDG_DATA_HOME`).
std::string DataFolder();

}  // namespace vorlane::platform
