#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "audio/MidiMessage.h"
#include "project/MidiOutput.h"
#include "util/MpscQueue.h"

namespace vorlane {

/// The notes that wait for an instrument's next block. It neither locks nor allocates.
///
/// An instrument may receive notes for hours without being rendered. Beyond a short queue only the last word on each
/// key is kept, so the backlog stays small and still no note is left hanging.
///
/// Any thread: Push. Audio thread: Pop.
class NoteBacklog {
public:
    /// Takes a note-on, with velocity 0 for the end of a note.
    void Push(const MidiMessage& note);
    std::optional<MidiMessage> Pop();

private:
    static constexpr std::size_t kQueueLength = 256;
    static constexpr int kKeys = MidiMessage::kDataMask + 1;
    static constexpr int kSlots = kMidiChannels * kKeys;

    MpscQueue<MidiMessage, kQueueLength> queue_;
    /// For each channel and key 1 + the latest velocity, or 0. All of it is newer than what is queued for that key.
    std::array<std::atomic<std::uint8_t>, kSlots> overflow_{};
    std::atomic<int> overflowCount_ = 0;
};

}  // namespace vorlane
