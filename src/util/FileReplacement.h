#pragma once

#include <string>
#include <string_view>

#include "platform/Disk.h"

namespace vorlane {

/// Writes a file so that a crash or a full disk leaves either the old one or the new one, whole.
///
/// Write and close the file at `GetTempPath`, then `Commit`. Without that, the temporary file is removed again and
/// the target is never touched. A target that is a symbolic link stays one: the file it names is replaced.
class FileReplacement {
public:
    explicit FileReplacement(std::string_view path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::string& GetPath() const { return path_; }
    /// A hidden file beside the target. Its name is always the same, so crashes do not pile up leftovers.
    const std::string& GetTempPath() const { return tempPath_; }
    /// Creates the hidden file empty and marks it as being written until the replacement ends, so that RemoveLeftover
    /// leaves it alone, in this process and in any other. False, with `errno`, if it cannot be created.
    [[nodiscard]] bool MarkTempFile() { return mark_.Take(tempPath_); }

    /// Flushes the new file to disk and renames it over the target, whose permissions it takes.
    [[nodiscard]] bool Commit();
    const std::string& GetError() const { return error_; }

    /// A message about the hidden file, made to name the target, which is what the user knows.
    std::string NameTarget(std::string message) const;

    /// Removes the hidden file that a replacement of `path` leaves when the program is killed before it ends, unless
    /// a replacement that marked it is still running. For a `path` that is a symbolic link nothing is removed: its
    /// hidden file lies beside the file that the link names, and links are not followed.
    static void RemoveLeftover(std::string_view path);

private:
    std::string path_;
    std::string target_;
    std::string tempPath_;
    std::string error_;
    bool committed_ = false;
    platform::WriteMark mark_;  ///< Held until the destructor has removed the hidden file.
};

}  // namespace vorlane
