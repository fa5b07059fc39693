#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace vorlane {

/// One channel message.
class MidiMessage {
public:
    enum class Kind : std::uint8_t {
        kNoteOff = 0x80,
        kNoteOn = 0x90,
        kKeyPressure = 0xA0,
        kControl = 0xB0,
        kProgram = 0xC0,
        kChannelPressure = 0xD0,
        kPitchBend = 0xE0,
    };

    static constexpr int kKindMask = 0xF0;
    static constexpr int kChannelMask = 0x0F;
    static constexpr int kDataMask = 0x7F;

    MidiMessage() = default;
    /// Numbers out of range are cut to their bits, so that a data byte can never pass for a status.
    MidiMessage(Kind kind, int channel, int first, int second = 0)
        : bytes_{static_cast<std::uint8_t>(static_cast<int>(kind) | (channel & kChannelMask)),
                 static_cast<std::uint8_t>(first & kDataMask), static_cast<std::uint8_t>(second & kDataMask)} {}

    static int DataBytes(Kind kind) { return kind == Kind::kProgram || kind == Kind::kChannelPressure ? 1 : 2; }

    Kind GetKind() const { return static_cast<Kind>(bytes_[0] & kKindMask); }
    int Channel() const { return bytes_[0] & kChannelMask; }
    int First() const { return bytes_[1]; }
    int Second() const { return bytes_[2]; }
    std::span<const std::uint8_t> Bytes() const { return std::span(bytes_).first(1 + DataBytes(GetKind())); }

private:
    std::array<std::uint8_t, 3> bytes_{};
};

/// Picks the channel messages out of the bytes of one source. It follows running status and skips system messages.
class MidiParser {
public:
    /// The message that this byte completes, if any.
    std::optional<MidiMessage> Feed(std::uint8_t byte);

private:
    std::optional<std::uint8_t> status_;
    std::optional<std::uint8_t> first_;
};

}  // namespace vorlane
