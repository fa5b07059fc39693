/*
 * Makes a wanted name portable, cuts it to the byte limit and numbers it until it is new and the
 * caller accepts it. Both tables are keyed in lower case, so "Kick" and "kick" collide.
 */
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

/// The stem itself as the first, then the stem ending in "_2", "_3" and so on.
std::string Variant(const std::string& stem, int number, std::size_t maxBytes) {
    if (number == 1) return stem;
    // The stem gives way to the suffix, so the number survives the limit: with 8 bytes, "LongName"
    // becomes "LongNa_2". `maxBytes` must be at least the length of the suffix, as the subtraction
    // is unsigned.
    const std::string suffix = Format("_%d", number);
    return CutText(stem, maxBytes - suffix.size()) + suffix;
}

}  // namespace

std::string FileNames::Take(std::string_view wanted, std::size_t maxBytes, const Usable& usable) {
    const std::string stem = CutText(PortableName(wanted), maxBytes);
    int& upTo = takenUpTo_[ToLower(stem)];
    bool refused = false;
    for (int number = upTo + 1;; ++number) {
        std::string name = Variant(stem, number, maxBytes);
        const bool taken = taken_.contains(ToLower(name));
        if (!taken && usable && !usable(name)) {
            refused = true;
            continue;
        }
        // Once a variant was refused the counter stands still, so that the next call tries the
        // refused one again. Otherwise it also moves past variants taken under another stem.
        if (!refused) upTo = number;
        if (taken) continue;
        taken_.insert(ToLower(name));
        return name;
    }
}

}  // namespace vorlane
