#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace vorlane {

/// Base64 turns each group of this many bytes into four characters.
inline constexpr std::size_t kBase64GroupSize = 3;

/// The bytes in the standard base64 alphabet, on one line, the last group padded with "=".
std::string EncodeBase64(std::span<const std::uint8_t> bytes);

}  // namespace vorlane
