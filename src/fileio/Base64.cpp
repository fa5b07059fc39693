/*
 * Encodes bytes as base64 by packing up to three at a time into a 24-bit number and cutting that
 * into four 6-bit digits, the highest first.
 */
#include "fileio/Base64.h"

#include <algorithm>
#include <string_view>

namespace vorlane {

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    constexpr std::size_t kDigitsPerGroup = 4;
    constexpr std::size_t kDigitBits = 6;

    std::string text;
    while (!bytes.empty()) {
        const std::size_t held = std::min(bytes.size(), kBase64GroupSize);
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < kBase64GroupSize; ++i) group = group << 8 | (i < held ? bytes[i] : 0);
        for (std::size_t i = 0; i < kDigitsPerGroup; ++i) {
            const std::uint32_t digit = (group >> kDigitBits * (kDigitsPerGroup - 1 - i)) % kAlphabet.size();
            // A group of n bytes fills n + 1 digits: the single byte 77 gives digits 19 and 16,
            // hence "TQ==".
            text += i <= held ? kAlphabet[digit] : '=';
        }
        bytes = bytes.subspan(held);
    }
    return text;
}

}  // namespace vorlane
