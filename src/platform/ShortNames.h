#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vorlane::platform {

/// Projects store the name of a device, port or plug-in in 40 bytes, the terminator included.
inline constexpr std::size_t kMaxShortName = 39;

/// Hands out the names of one list, so that they fit a project and can be looked up again.
class ShortNames {
public:
    /// A name that is too long ends in a hash of the whole, and so does not depend on what else is in the list.
    /// Only namesakes are numbered, in the order in which they come.
    std::string Add(const std::string& name);

private:
    std::vector<std::string> given_;
};

}  // namespace vorlane::platform
