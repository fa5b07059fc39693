/*
 * Builds channel messages from single bytes, keeping the last status and a pending first data byte
 * between calls.
 */
#include "audio/MidiMessage.h"

#include <utility>

namespace vorlane {
namespace {

constexpr std::uint8_t kFirstSystemStatus = 0xF0;
/// These may come between any two bytes, and disturb nothing.
constexpr std::uint8_t kFirstRealTimeStatus = 0xF8;

}  // namespace

std::optional<MidiMessage> MidiParser::Feed(std::uint8_t byte) {
    if (byte >= kFirstRealTimeStatus) return std::nullopt;
    if (byte > MidiMessage::kDataMask) {
        // A system status ends running status, so the data after it is skipped until the next
        // channel status.
        status_ = byte < kFirstSystemStatus ? std::optional(byte) : std::nullopt;
        first_.reset();
        return std::nullopt;
    }
    if (!status_) return std::nullopt;

    const auto kind = static_cast<MidiMessage::Kind>(*status_ & MidiMessage::kKindMask);
    if (MidiMessage::DataBytes(kind) == 1) return MidiMessage(kind, *status_, byte);
    // Only the data byte is used up; the status stays. 90 3C 64 3E 64 thus gives two note-ons.
    if (first_) return MidiMessage(kind, *status_, *std::exchange(first_, std::nullopt), byte);
    first_ = byte;
    return std::nullopt;
}

}  // namespace vorlane
