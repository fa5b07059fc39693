/*
 * Turns names of any length into distinct ones of at most kMaxShortName bytes. Add asks Fit for a
 * candidate, and retries with a rising number while the list has already given it out. Fit leaves
 * a short name whole and replaces the end of a long one with a hash.
 */
#include "platform/ShortNames.h"

#include <algorithm>
#include <cstdint>

namespace vorlane::platform {
namespace {

/// Four hexadecimal digits of FNV-1a. Unlike std::hash it is the same in every build, as stored names need.
std::string HashText(const std::string& text) {
    constexpr std::uint32_t kOffsetBasis = 2166136261u;
    constexpr std::uint32_t kPrime = 16777619u;
    std::uint32_t hash = kOffsetBasis;
    for (const unsigned char byte : text) hash = (hash ^ byte) * kPrime;

    std::string digits(4, '0');
    for (char& digit : digits) {
        digit = "0123456789abcdef"[hash >> 28];
        hash <<= 4;
    }
    return digits;
}

bool ContinuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::string Fit(const std::string& name, const std::string& number) {
    if (name.size() + number.size() <= kMaxShortName) return name + number;
    const std::string tail = "~" + HashText(name) + number;
    // A 50-byte name without a number has a 5-byte tail and keeps at most 34 bytes. The cut then
    // moves back past continuation bytes, so that no UTF-8 character is split.
    std::size_t length = kMaxShortName - tail.size();
    while (length > 0 && ContinuesCharacter(name[length])) --length;
    return name.substr(0, length) + tail;
}

}  // namespace

std::string ShortNames::Add(const std::string& name) {
    std::string candidate = Fit(name, "");
    // The number goes through Fit too, which keeps the limit. A second "Synth" becomes "Synth #2".
    for (int number = 2; std::ranges::count(given_, candidate) > 0; ++number) {
        candidate = Fit(name, " #" + std::to_string(number));
    }
    return given_.emplace_back(std::move(candidate));
}

}  // namespace vorlane::platform
