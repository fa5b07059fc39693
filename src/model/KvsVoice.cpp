/*
 * Holds the samples that sound together as one voice, plus overrides for some of their values.
 * Filled slots always come first and without gaps. Hold retains a sample and RemoveSample releases
 * it, so every change to the slots goes through these two. Most getters return the override if
 * there is one, and otherwise ask the sample that SampleOfChannel or GetSample picks.
 */
#include "model/KvsVoice.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "util/Text.h"

namespace vorlane {
namespace {

/// Cuts a name that is too long, and marks it with the last two base-36 digits of `index`.
std::string FitName(std::string_view name, int length, int index) {
    if (std::ssize(name) <= length) return std::string(name);
    constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    constexpr int kBase = kDigits.size();
    constexpr int kMarks = kBase * kBase;
    // The remainder of a negative number is negative in C++, so the base is added: -1 becomes
    // 1295, which is marked "ZZ".
    const int mark = (index % kMarks + kMarks) % kMarks;  // a sample without a number has a negative index
    // With length 10 and index 37, a longer name keeps 8 characters and gets "11".
    return CutText(name, std::max(length - 2, 0)) + kDigits[mark / kBase] + kDigits[mark % kBase];
}

/// "Violin" for "Violin-L", "Violin L" and "Violin(L)".
std::string_view WithoutLeftMark(std::string_view name) {
    // Shortens `name` itself and tells whether it did. The size test keeps at least one character,
    // so a sample called "L" keeps its name.
    const auto cut = [&name](std::string_view suffix) {
        const bool found = name.size() > suffix.size() && name.ends_with(suffix);
        if (found) name.remove_suffix(suffix.size());
        return found;
    };
    // After an "L" a hyphen may go too, and without one "(L)" is tried. Spaces left at the end, as
    // in "Violin L", go last.
    cut(cut("L") ? "-" : "(L)");
    while (cut(" ")) {
    }
    return name;
}

}  // namespace

KvsVoice& KvsVoice::operator=(const KvsVoice& other) {
    // Without this, Reset would drop the samples before they could be copied.
    if (this == &other) return *this;
    Reset();
    overrides_ = other.overrides_;
    // Copying the slot copies its owner too, so a sample from CreateSample is shared and lives
    // until the last voice lets go.
    for (int i = 0; i < other.sampleCount_; ++i) Hold(other.slots_[i]);
    return *this;
}

void KvsVoice::Reset() {
    while (sampleCount_ > 0) RemoveSample(sampleCount_ - 1);
    overrides_ = {};
}

// The slot gets no owner, so the sample must outlive its stay here. A full voice ignores the call.
void KvsVoice::AddSample(KvsSamp& sample) {
    Hold({.sample = &sample});
}

KvsSamp* KvsVoice::CreateSample() {
    // Hold drops a slot silently when the voice is full. The new sample would then die on return
    // and leave the caller a dangling pointer.
    if (sampleCount_ == kMaxSamples) return nullptr;
    const auto sample = std::make_shared<KvsSamp>();
    Hold({.sample = sample.get(), .owner = sample});
    return sample.get();
}

void KvsVoice::Hold(Slot slot) {
    if (sampleCount_ == kMaxSamples) return;
    slot.sample->Retain();
    slots_[sampleCount_++] = std::move(slot);
}

void KvsVoice::RemoveSample(int index) {
    if (!GetSample(index)) return;
    // Has to come before the shift, which overwrites this slot and may destroy a sample that it
    // owns.
    slots_[index].sample->Release();
    std::shift_left(slots_.begin() + index, slots_.end(), 1);
    // The shift leaves an outdated entry in the last slot of a full voice, so it is cleared.
    slots_.back() = {};
    --sampleCount_;
}

KvsSamp* KvsVoice::GetSample(int index) const {
    return index >= 0 && index < sampleCount_ ? slots_[index].sample : nullptr;
}

const KvsSamp* KvsVoice::SampleOfChannel(int channel) const {
    const int channels = ChannelCount();
    // With no channel counts known yet, the test is skipped and the first sample still answers.
    if (channels > 0 && channel >= channels) return nullptr;
    // Two samples serve one channel each, while a single stereo sample serves both. A negative
    // channel means the first sample.
    return GetSample(channel == 1 && sampleCount_ == 2 ? 1 : 0);
}

int KvsVoice::ChannelCount() const {
    int channels = 0;
    for (const KvsSamp& sample : Samples()) channels += sample.NumberOfChannels();
    return channels;
}

bool KvsVoice::CanInterleave() const {
    if (ChannelCount() == 1) return false;
    if (sampleCount_ < 2) return sampleCount_ == 1;
    const KvsSamp& left = *GetSample(0);
    const KvsSamp& right = *GetSample(1);
    const bool sameLoop = left.LoopStart() == right.LoopStart() && left.LoopEnd() == right.LoopEnd();
    // The samples must match frame by frame. Loop points count only if the samples loop, and
    // testing the left one is enough because the play modes are already equal.
    return left.SampleSize() == right.SampleSize() && left.SampleStart() == right.SampleStart() &&
           left.SampleEnd() == right.SampleEnd() && left.SampleRate() == right.SampleRate() &&
           left.PlayMode() == right.PlayMode() && (!left.IsLooped() || sameLoop);
}

bool KvsVoice::IsExternal() const {
    return !IsDummy() && GetSample()->IsExternal();
}

bool KvsVoice::IsWavAif() const {
    return !IsDummy() && (GetSample()->GetFormat() == KvsFormat::kWav || GetSample()->GetFormat() == KvsFormat::kAiff);
}

int KvsVoice::RootKey() const {
    if (overrides_.pitch >= 0) return overrides_.pitch;
    return IsDummy() ? 0 : GetSample()->SamplePitch();
}

int KvsVoice::GetTuno() const {
    // Tunings can be negative, so "no override" is marked by a value at the top, not by a negative
    // one as for the pitch.
    if (overrides_.tune < kNoTune) return overrides_.tune;
    return IsDummy() ? 0 : GetSample()->SampleTuno();
}

int KvsVoice::BitDepth() const {
    return IsDummy() ? 0 : GetSample()->BitDepth();
}

int KvsVoice::SampleRate() const {
    return IsDummy() ? 0 : GetSample()->SampleRate();
}

std::int32_t KvsVoice::SampleSize(int channel) const {
    if (channel >= 0) {
        const KvsSamp* sample = SampleOfChannel(channel);
        return sample ? sample->SampleSize() : 0;
    }
    // A negative channel asks for the longest of the samples.
    std::int32_t longest = 0;
    for (const KvsSamp& sample : Samples()) longest = std::max(longest, sample.SampleSize());
    return longest;
}

std::int64_t KvsVoice::DataSize() const {
    // Widened before multiplying, so that long samples don't overflow 32 bits. 1000 frames in 2
    // channels of 16 bits give 4000 bytes.
    return std::int64_t{SampleSize()} * ChannelCount() * BitDepth() / 8;
}

std::int32_t KvsVoice::SampleStart(int channel) const {
    return Position(channel, overrides_.start, &KvsSamp::SampleStart);
}

std::int32_t KvsVoice::LoopStart(int channel) const {
    return Position(channel, overrides_.loopStart, &KvsSamp::LoopStart);
}

std::int32_t KvsVoice::LoopEnd(int channel) const {
    return Position(channel, overrides_.loopEnd, &KvsSamp::LoopEnd);
}

std::int32_t KvsVoice::Position(int channel, std::int32_t overridden, std::int32_t (KvsSamp::*read)() const) const {
    const KvsSamp* sample = SampleOfChannel(channel);
    if (!sample) return 0;
    // 0 is a valid position and overrides the sample's; only negative values mean no override.
    return overridden >= 0 ? overridden : (sample->*read)();
}

std::int32_t KvsVoice::SampleEnd(int channel) const {
    const KvsSamp* sample = SampleOfChannel(channel);
    // Here 0 means no override. Without a sample the override itself is returned, unlike in
    // Position.
    return sample && overrides_.end == 0 ? sample->SampleEnd() : overrides_.end;
}

int KvsVoice::LoopTuno(int channel) const {
    const KvsSamp* sample = SampleOfChannel(channel);
    return sample && overrides_.loopTune == 0 ? sample->LoopTuno() : overrides_.loopTune;
}

KvsPlay KvsVoice::PlayMode(int channel) const {
    const KvsSamp* sample = SampleOfChannel(channel);
    return sample && overrides_.playMode == KvsPlay::kUnset ? sample->PlayMode() : overrides_.playMode;
}

void KvsVoice::OverrideLoop(std::int32_t start, std::int32_t end) {
    overrides_.loopStart = start;
    overrides_.loopEnd = end;
}

bool KvsVoice::IsSet(KvsVoiceParam param) const {
    // A loaded sample supplies pitch, tuning, start and end, so these count as set without an
    // override. A loop needs an end above 0 as well.
    const bool loaded = !IsDummy() && GetSample()->IsLoaded();
    switch (param) {
        case KvsVoiceParam::kPitch: return loaded || overrides_.pitch >= 0;
        case KvsVoiceParam::kTune: return loaded || overrides_.tune < kNoTune;
        case KvsVoiceParam::kStart: return loaded || overrides_.start >= 0;
        case KvsVoiceParam::kEnd: return loaded || overrides_.end > 0;
        case KvsVoiceParam::kLoop: return (loaded && GetSample()->LoopEnd() > 0) || overrides_.loopEnd > 0;
    }
    return false;
}

void KvsVoice::SetSaved(bool saved) {
    for (KvsSamp& sample : Samples()) sample.SetSaved(saved);
}

bool KvsVoice::IsSaved() const {
    // all_of is true for an empty list, so a voice without samples has to be ruled out first.
    return !IsDummy() && std::ranges::all_of(Samples(), &KvsSamp::IsSaved);
}

std::string KvsVoice::SampleName(int channel, int length) const {
    // Comes before the dummy test, so without samples only a negative channel gets "dummy".
    if (channel >= ChannelCount()) return {};
    if (IsDummy()) return "dummy";

    const int index = GetSample()->GetIndex();
    const std::string& name = SampleOfChannel(channel)->GetName();
    // The pair as a whole goes by the left sample's name without its mark.
    if (channel < 0 && sampleCount_ == 2) return FitName(WithoutLeftMark(name), length, index);
    // The channel mark takes two characters of `length`: at 10, a long name keeps 6, then come two
    // index digits and "-L".
    if (channel >= 0 && IsInterleaved()) return FitName(name, length - 2, index) + (channel == 0 ? "-L" : "-R");
    return FitName(name, length, index);
}

}  // namespace vorlane
