#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Operations on single files. Each takes a full path in either form: "/a/b", or the colon path "Volume:a:b" that
// older projects hold.

namespace vorlane {

/// The path as the system takes it: "Volume:a:b" becomes "/a/b", any other stays as it is.
std::string NativePath(std::string_view path);

bool ZelDirExist(std::string_view path);
bool ZelFileExist(std::string_view path);
/// In bytes; 0 for a missing file.
std::int64_t ZelFileSize(std::string_view path);

bool ZelFileDelete(std::string_view path);
/// Replaces `to` when that exists. False for a colon path.
[[nodiscard]] bool ZelFileRename(std::string_view from, std::string_view to);
/// A copy that fails leaves `to` as it was.
[[nodiscard]] bool ZelFileCopy(std::string_view from, std::string_view to);

/// The XOR of the file's first `words` 32-bit words; 0 when it cannot be opened.
std::uint32_t ZelFileChecksum(std::string_view path, int words);

}  // namespace vorlane
