/*
 * Resolves picture names against the resource folder and loads them through the window system,
 * replacing whatever picture was held before.
 */
#include "toolkit/XPic.h"

#include <filesystem>

#include "platform/Folders.h"
#include "platform/WindowSystem.h"

namespace vorlane {

std::string XPic::GetPath(std::string_view name) {
    return std::filesystem::path(platform::ResourceFolder()) / name;
}

bool XPic::Load(std::string_view name) {
    picture_ = platform::WindowSystem::Get().LoadPicture(GetPath(name));
    return Exist();
}

}  // namespace vorlane
