#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vorlane {

/// Hands out file names that stay inside their folder and differ from each other, also on the systems that exported
/// instruments are taken to, where case does not count and a colon or a backslash separates folders.
class FileNames {
public:
    /// Whether a name that is not yet handed out may be.
    using Usable = std::function<bool(const std::string& name)>;

    /// `wanted` in UTF-8 and in at most `maxBytes`, ending in "_2", "_3" and so on when it was handed out before or
    /// `usable` refuses it. A refused name stays free for a later caller. An empty name becomes "Untitled".
    std::string Take(std::string_view wanted, std::size_t maxBytes, const Usable& usable = {});
    void Clear() {
        taken_.clear();
        takenUpTo_.clear();
    }

private:
    /// The names handed out, in lower case.
    std::unordered_set<std::string> taken_;
    /// For each wanted name, in lower case: the number up to which all its variants are handed out, the name itself
    /// being the first.
    std::unordered_map<std::string, int> takenUpTo_;
};

}  // namespace vorlane
