#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorlane {

/// Hands out file names that stay inside their folder and differ from each other, also on the systems that exported
/// instruments are taken to, where case does not count and a colon or a backslash separates folders.
class FileNames {
public:
    /// `wanted` in UTF-8 and in at most `maxBytes`, ending in "_2", "_3" and so on when it was handed out before.
    /// An empty name becomes "Untitled".
    std::string Take(std::string_view wanted, std::size_t maxBytes);
    void Clear() { lastNumbers_.clear(); }

private:
    /// For each name in use, in lower case: the last number that was tried after it.
    std::unordered_map<std::string, int> lastNumbers_;
};

}  // namespace vorlane
