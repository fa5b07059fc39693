#pragma once

#include <string>

namespace vorlane::platform {

/// Waits until a file's contents, or a folder's entries, would survive a power cut. On failure `errno` says why.
[[nodiscard]] bool FlushToDisk(const std::string& path);

}  // namespace vorlane::platform
