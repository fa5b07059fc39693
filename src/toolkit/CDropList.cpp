/*
 * Returns dropped paths by index, asking the file system on each call which are folders; if that
 * fails, the path stays unchanged.
 */
#include "toolkit/CDropList.h"

#include <filesystem>

namespace vorlane {

std::string CDropList::GetPath(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    const std::string& path = paths_[index];
    std::error_code ignored;
    return std::filesystem::is_directory(path, ignored) && !path.ends_with('/') ? path + '/' : path;
}

}  // namespace vorlane
