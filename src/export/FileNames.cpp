#include "export/FileNames.h"

#include <algorithm>

#include "util/Text.h"

namespace vorlane {
namespace {

std::string PortableName(std::string_view name) {
    if (name.empty()) return "Untitled";
    std::string portable = SafeFileName(DisplayText(name));
    std::ranges::replace(portable, ':', '_');
    std::ranges::replace(portable, '\\', '_');
    return portable;
}

}  // namespace

std::string FileNames::Take(std::string_view wanted, std::size_t maxBytes) {
    const std::string stem = CutText(PortableName(wanted), maxBytes);
    std::string name = stem;
    while (!lastNumbers_.try_emplace(ToLower(name), 1).second) {
        const std::string suffix = Format("_%d", ++lastNumbers_[ToLower(stem)]);
        name = CutText(stem, maxBytes - suffix.size()) + suffix;
    }
    return name;
}

}  // namespace vorlane
