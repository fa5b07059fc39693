/*
 * Joins the part of a sample held in memory to the part read from disk. Play and Stop set the
 * pre-buffer and raise requested_; Preload closes the old file, opens the new one if there is one,
 * and then sets answered_ to match. GetAudio drains the pre-buffer first and reads the ring only
 * while the two numbers agree, as it may otherwise hold an earlier note.
 */
#include "audio/AkStream.h"

#include <algorithm>
#include <bit>

#include "audio/AkZoneMap.h"
#include "audio/AudioFormat.h"
#include "project/VlpSamp.h"

namespace vorlane {
namespace {

/// How a sample's frames are divided between its pre-buffer and its file.
struct Shares {
    explicit Shares(const VlpSamp& sample) {
        // The end frame counts too: 100 to 1099 is 1000 frames, and a pre-buffer of 400 leaves 600
        // for the file.
        const int frames = sample.IsSupported() ? std::max(sample.GetSampleEnd() - sample.GetSampleStart() + 1, 0) : 0;
        inMemory = std::min(sample.PreBufferSize(), frames);
        inFile = frames - inMemory;
    }

    int inMemory;
    int inFile;
};

/// In place, from the back.
void WidenToStereo(std::span<float> samples, std::size_t frames) {
    while (frames-- > 0) samples[2 * frames] = samples[2 * frames + 1] = samples[frames];
}

}  // namespace

void AkStream::SetRingFrames(int frames) {
    ring_.Init(std::bit_ceil(static_cast<std::size_t>(frames)) * kEngineChannels);
}

void AkStream::Play(const AkZone& zone) {
    const Shares shares(*zone.sample);
    channels_ = std::clamp(zone.sample->channels, 1, kEngineChannels);
    preBuffer_ = {zone.sample->GetPreBuffer(0), static_cast<std::size_t>(shares.inMemory) * channels_};
    Request(shares.inFile > 0 ? &zone : nullptr);
}

void AkStream::Stop() {
    preBuffer_ = {};
    Request(nullptr);
}

void AkStream::Request(const AkZone* zone) {
    streams_ = zone != nullptr;
    // Stored before the number goes up, so a thread that sees the new number also finds this zone
    // or a later one.
    zone_ = zone;
    ++requested_;
}

int AkStream::GetAudio(std::span<float> out) {
    // Mono fills only the first half, which leaves WidenToStereo room to double it in place.
    const std::span room = out.first(out.size() / kEngineChannels * channels_);
    std::size_t samples = std::min(room.size(), preBuffer_.size());
    std::ranges::transform(preBuffer_.first(samples), room.begin(), PcmToFloat);
    preBuffer_ = preBuffer_.subspan(samples);
    if (IsAnswered()) samples += ring_.Read(room.subspan(samples));

    if (channels_ == 1) WidenToStereo(out, samples);
    return static_cast<int>(samples) / channels_;
}

int AkStream::FrameToRead() const {
    return static_cast<int>(preBuffer_.size() + (IsAnswered() ? ring_.GetReadAvailable() : 0)) / channels_;
}

bool AkStream::IsFinished() const {
    // Looked at before the ring is counted: reading_ falls only after the last frames are in, so
    // the other order could miss them and end the note early.
    const bool moreToCome = streams_ && (!IsAnswered() || reading_);
    return !moreToCome && FrameToRead() == 0;
}

void AkStream::Preload() {
    // A zone that is newer than this number does no harm: its own request is then still unanswered.
    if (const std::uint32_t request = requested_; request != answered_) {
        Answer(zone_);
        answered_ = request;
    }
    if (reading_) ServiceRingBuffer();
}

void AkStream::Answer(const AkZone* zone) {
    feeder_.Close();
    ring_.Flush();
    reading_ = false;
    if (!zone) return;

    const VlpSamp& sample = *zone->sample;
    const Shares shares(sample);
    fileChannels_ = sample.channels;
    framesInFile_ = shares.inFile;
    reading_ = feeder_.Open(zone->path, sample, sample.GetSampleStart() + shares.inMemory);
}

void AkStream::ServiceRingBuffer() {
    const int wanted = std::min(static_cast<int>(ring_.GetWriteAvailable()) / fileChannels_, framesInFile_);
    const int fed = feeder_.Feed(ring_, wanted);
    framesInFile_ -= fed;
    // A short feed ends the stream, while a full ring makes wanted 0 and keeps the file open for
    // the next visit.
    if (fed < wanted || framesInFile_ == 0) {
        feeder_.Close();
        reading_ = false;
    }
}

}  // namespace vorlane
