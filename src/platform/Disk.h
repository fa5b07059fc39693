#pragma once

#include <string>

namespace vorlane::platform {

/// Waits until a file's contents, or a folder's entries, would survive a power cut. On failure `errno` says why.
[[nodiscard]] bool FlushToDisk(const std::string& path);

/// Marks a file as one that is being written, for this process and every other, for as long as the mark lives. The
/// mark is an advisory lock of the open file, so it also ends with the process, however that ends.
class WriteMark {
public:
    WriteMark() = default;
    ~WriteMark();
    WriteMark(const WriteMark&) = delete;
    WriteMark& operator=(const WriteMark&) = delete;

    /// Creates the file if it is not there, and marks it. False, with `errno`, if it cannot be created or is a
    /// symbolic link. Where the file system has no locks the file is written all the same, unmarked.
    [[nodiscard]] bool Take(const std::string& path);

private:
    int descriptor_ = -1;
};

/// Removes a plain file that no WriteMark holds. A symbolic link, or a file whose mark cannot be told, stays.
void RemoveUnlessMarked(const std::string& path);

}  // namespace vorlane::platform
