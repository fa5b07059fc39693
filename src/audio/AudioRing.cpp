/*
 * Moves samples through the ring with two counters that run on without being reduced to the ring's
 * size. A transfer gets its regions, copies, and then advances its own counter. That last step
 * hands the samples or the room to the other side, so it must follow the copying.
 */
#include "audio/AudioRing.h"

#include <algorithm>
#include <bit>

namespace vorlane {

bool AudioRing::Init(std::size_t samples) {
    if (!std::has_single_bit(samples)) return false;
    samples_.assign(samples, 0);
    Flush();
    return true;
}

AudioRing::Regions AudioRing::RegionsAt(std::size_t index, std::size_t count) {
    // Also covers a ring without memory, for which the mask below would be meaningless.
    if (count == 0) return {};
    const std::span memory(samples_);
    // In a ring of 8, index 14 and count 5 give start 6: two samples up to the end, then three
    // from the beginning.
    const std::size_t start = index & (memory.size() - 1);
    const std::size_t untilEnd = std::min(count, memory.size() - start);
    return {memory.subspan(start, untilEnd), memory.first(count - untilEnd)};
}

AudioRing::Regions AudioRing::GetWriteRegions(std::size_t count) {
    return RegionsAt(written_, std::min(count, GetWriteAvailable()));
}

AudioRing::Regions AudioRing::GetReadRegions(std::size_t count) {
    return RegionsAt(read_, std::min(count, GetReadAvailable()));
}

std::size_t AudioRing::Write(std::span<const float> samples) {
    const Regions room = GetWriteRegions(samples.size());
    std::ranges::copy(samples.first(room.first.size()), room.first.begin());
    std::ranges::copy(samples.subspan(room.first.size(), room.second.size()), room.second.begin());
    AdvanceWriteIndex(room.Size());
    return room.Size();
}

std::size_t AudioRing::Read(std::span<float> samples) {
    const Regions waiting = GetReadRegions(samples.size());
    std::ranges::copy(waiting.second, std::ranges::copy(waiting.first, samples.begin()).out);
    AdvanceReadIndex(waiting.Size());
    return waiting.Size();
}

}  // namespace vorlane
