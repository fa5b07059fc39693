#pragma once

#include <string>
#include <vector>

namespace vorlane {

/// The files and folders that were dropped on a window.
class CDropList {
public:
    explicit CDropList(std::vector<std::string> paths) : paths_(std::move(paths)) {}

    int GetCount() const { return static_cast<int>(paths_.size()); }
    /// A folder's path ends with "/". Empty for an item that is no local file.
    std::string GetPath(int index) const;

private:
    std::vector<std::string> paths_;
};

}  // namespace vorlane
