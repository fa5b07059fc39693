/*
 * Keeps names in a vector that is searched by exact text and, once sorting is on, grows in an
 * order that ignores case. AddUniqueString probes GetIndex until a name is free and leaves the
 * choice of position to Add. Because lookups respect case, "Kick" and "kick" can both be in the
 * list.
 */
#include "util/KvsList.h"

#include <algorithm>

#include "util/Text.h"

namespace vorlane {
namespace {

/// "(1)" to "(9)", "(a)" to "(z)", and from there on the plain number.
std::string CopySuffix(int copy) {
    constexpr std::string_view kMarks = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Copy 1 gives "(1)", 10 gives "(a)", 35 gives "(z)" and 36 gives "(36)".
    return copy < std::ssize(kMarks) ? Format("(%c)", kMarks[copy]) : Format("(%d)", copy);
}

}  // namespace

int KvsList::StringCompare(std::string_view a, std::string_view b) {
    const std::string upperA = ToUpper(a);
    const std::string upperB = ToUpper(b);
    const auto [restA, restB] = std::ranges::mismatch(upperA, upperB);
    if (restA == upperA.end()) return restB == upperB.end() ? 0 : -1;
    if (restB == upperB.end()) return 1;
    // As signed values the bytes of non-ASCII characters are negative, so they sort before the
    // ASCII ones.
    return static_cast<signed char>(*restA) - static_cast<signed char>(*restB);
}

int KvsList::Add(std::string_view name) {
    const auto comesLater = [&](const std::string& entry) { return StringCompare(name, entry) < 0; };
    // Stops at the first entry that sorts after the name, so a name that compares equal goes
    // behind those already there.
    const auto place = sorted_ ? std::ranges::find_if(names_, comesLater) : names_.end();
    const auto index = static_cast<int>(place - names_.begin());
    names_.emplace(place, name);
    return index;
}

int KvsList::AddUniqueString(std::string_view name) {
    while (name.size() > 1 && name.back() == ' ') name.remove_suffix(1);
    // The loop above leaves at least one character, so a name of blanks alone arrives here as a
    // single blank.
    const std::string stem(name == " " ? "untitled" : name);
    std::string unique = stem;
    for (int copy = 1; GetIndex(unique) >= 0; ++copy) unique = stem + CopySuffix(copy);
    return Add(unique);
}

void KvsList::ReplaceString(std::string_view name, std::string_view replacement) {
    if (const int index = GetIndex(name); index >= 0) names_[index] = replacement;
}

const std::string& KvsList::GetName(int index) const {
    static const std::string kNoName;
    return index >= 0 && index < Size() ? names_[index] : kNoName;
}

int KvsList::GetIndex(std::string_view name, int after) const {
    // Passing the last hit as `after` finds the next one; the default of -1 starts at position 0.
    for (int index = std::max(after + 1, 0); index < Size(); ++index) {
        if (names_[index] == name) return index;
    }
    return -1;
}

}  // namespace vorlane
