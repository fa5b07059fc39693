#pragma once

#include <cstdint>
#include <string_view>

namespace vorlane {

/// A four-character code as a number, its first character in the highest byte.
constexpr std::uint32_t FourCC(std::string_view code) {
    std::uint32_t value = 0;
    for (const char c : code.substr(0, 4)) value = value << 8 | static_cast<unsigned char>(c);
    return value;
}

}  // namespace vorlane
