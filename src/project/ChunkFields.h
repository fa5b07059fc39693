#pragma once

// The field types that the chunks of a project file share. For this folder only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "fileio/CExpRiff.h"
#include "fileio/CImpRiff.h"
#include "project/MidiOutput.h"

namespace vorlane::fields {

/// The longest name of a program, an instrument or a patch, in bytes.
inline constexpr std::size_t kMaxNameLength = 63;

/// Zero words at the end of a chunk, kept free for later fields. Readers ignore them.
struct Spare {
    std::size_t words;
};

/// Integers, enumerations and flags all take 32 bits.
template <typename T>
concept Word = std::is_integral_v<T> || std::is_enum_v<T>;

using ChannelFlags = std::array<std::uint8_t, kMidiChannels>;

void AddField(CExpRiff& riff, Word auto value) {
    riff.AddLong(static_cast<std::int32_t>(value));
}
void AddField(CExpRiff& riff, float value);
/// The name of a driver, device, port or plug-in: the length 40, then 40 bytes.
void AddField(CExpRiff& riff, const std::string& name);
void AddField(CExpRiff& riff, const ChannelFlags& flags);
void AddField(CExpRiff& riff, Spare spare);

template <Word T>
void GetField(CImpRiff& riff, T& value) {
    if (std::int32_t word = 0; riff.Get(word)) value = static_cast<T>(word);
}
void GetField(CImpRiff& riff, float& value);
/// A length of at most kMaxNameLength, then that many bytes.
void GetField(CImpRiff& riff, std::string& name);
void GetField(CImpRiff& riff, ChannelFlags& flags);
inline void GetField(CImpRiff& /*riff*/, Spare /*spare*/) {}

/// Writes a whole chunk.
void AddChunk(CExpRiff& riff, std::string_view id, const auto&... values) {
    const auto chunk = riff.Chunk(id);
    (AddField(riff, values), ...);
}

/// Reads the current chunk if it has this id, and tells whether it has.
bool GetChunk(CImpRiff& riff, std::string_view id, auto&&... values) {
    if (!riff.ChunkCmp(id)) return false;
    (GetField(riff, values), ...);
    return true;
}

/// The same for a chunk that holds one zero-terminated text.
void AddTextChunk(CExpRiff& riff, std::string_view id, std::string_view text);
void GetTextChunk(CImpRiff& riff, std::string_view id, std::string& text, std::size_t maxLength);

/// Calls `read` with each chunk inside the current one open in turn. False if the file is damaged.
bool ReadChildren(CImpRiff& riff, auto read) {
    const int level = riff.GetCurrentLevel() + 1;
    while (riff.OpenChunk(level)) read();
    return !riff.Failed();
}

/// False for NaN too.
template <typename T>
constexpr bool Within(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    return low <= value && value <= high;
}

/// Brings a value into its range; NaN becomes the lowest.
template <typename T>
constexpr void Limit(T& value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (!Within(value, low, high)) value = value > high ? high : low;
}

}  // namespace vorlane::fields
