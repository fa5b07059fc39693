/*
 * Writes and reads the fields of a chunk one after another without tags, so a reader must ask for
 * the same types in the order in which they were written.
 */
#include "project/ChunkFields.h"

#include "util/Text.h"

namespace vorlane::fields {
namespace {

constexpr std::int32_t kDeviceNameLength = 40;
constexpr std::string_view kNameTooLong = "a name is too long";

}  // namespace

void AddField(CExpRiff& riff, float value) {
    riff.AddFloat(value);
}

void AddField(CExpRiff& riff, const std::string& name) {
    // The length is written as 40 for a shorter name too, so the field has one fixed size and what
    // follows it does not move.
    riff.AddLong(kDeviceNameLength);
    riff.AddString(CutText(name, kDeviceNameLength), kDeviceNameLength);
}

void AddField(CExpRiff& riff, const ChannelFlags& flags) {
    for (const std::uint8_t flag : flags) riff.AddUChar(flag);
}

void AddField(CExpRiff& riff, Spare spare) {
    riff.AddDummy(spare.words * sizeof(std::int32_t));
}

void GetField(CImpRiff& riff, float& value) {
    riff.Get(value);
}

void GetField(CImpRiff& riff, std::string& name) {
    // As unsigned, a negative length turns huge and fails the same check: -1 becomes 4294967295.
    const auto length = static_cast<std::uint32_t>(riff.GetLong());
    if (length > kMaxNameLength) riff.Fail(kNameTooLong);
    riff.GetString(name, length);
}

void GetField(CImpRiff& riff, ChannelFlags& flags) {
    for (std::uint8_t& flag : flags) riff.Get(flag);
}

void AddTextChunk(CExpRiff& riff, std::string_view id, std::string_view text) {
    const auto chunk = riff.Chunk(id);
    riff.AddValidString(text);
}

void GetTextChunk(CImpRiff& riff, std::string_view id, std::string& text, std::size_t maxLength) {
    // `text` is already overwritten when the length check fails.
    if (riff.ChunkCmp(id) && riff.GetString(text) && text.size() > maxLength) riff.Fail(kNameTooLong);
}

}  // namespace vorlane::fields
