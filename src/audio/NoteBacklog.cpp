/*
 * Queues notes and, once the queue is full, keeps one slot for each key.
 */
#include "audio/NoteBacklog.h"

namespace vorlane {

void NoteBacklog::Push(const MidiMessage& note) {
    // While a slot is in use new notes go there too, or they could overtake older ones.
    if (overflowCount_ == 0 && queue_.Push(note)) return;
    ++overflowCount_;  // First, so that the count is never too low.
    auto& slot = overflow_[note.Channel() * kKeys + note.First()];
    // A slot that was in use is already counted.
    if (slot.exchange(static_cast<std::uint8_t>(1 + note.Second())) != 0) --overflowCount_;
}

std::optional<MidiMessage> NoteBacklog::Pop() {
    // The queue holds the older notes, so it goes first.
    if (queue_.Size() > 0) return queue_.Pop();
    for (int slot = 0; slot < kSlots && overflowCount_ > 0; ++slot) {
        if (overflow_[slot] == 0) continue;
        const int velocity = overflow_[slot].exchange(0) - 1;
        --overflowCount_;
        return MidiMessage(MidiMessage::Kind::kNoteOn, slot / kKeys, slot % kKeys, velocity);
    }
    return std::nullopt;
}

}  // namespace vorlane
