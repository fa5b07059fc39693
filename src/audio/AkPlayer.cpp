/*
 * Turns notes into mixed stereo blocks, with the work divided between threads. Callers leave a
 * pending event per key in events_; the audio thread collects them at the start of a block, starts
 * or releases voices, and mixes them. The preload thread refills the voices' streams at intervals,
 * or sooner when a voice has just started. running_ gates notes and mixing, and Stop turns it off
 * before it touches the voices.
 */
#include "audio/AkPlayer.h"

#include <algorithm>
#include <cmath>

#include "audio/LevelGain.h"
#include "project/VlpSamp.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr int kStoppedIntervalMs = 50;
/// The release of a voice whose key is struck again.
constexpr int kRetriggerRelease = 25;
constexpr float kVoiceHeadroom = 0.7f;
/// Keeps the mix away from denormal numbers, which are slow.
constexpr float kDenormalGuard = 1e-25f;

}  // namespace

bool AkPlayer::Init(int voices) {
    // The old preload thread must end first, because it walks voices_, which is resized and
    // refilled below.
    Exit();
    voices_.resize(std::clamp(voices, 1, kMaxVoices));
    order_.clear();
    for (auto& voice : voices_) {
        voice = std::make_unique<AkVoice>();
        voice->SetBufferSize(blockFrames_);
        order_.push_back(voice.get());
    }
    AkVoice::SetSustain(false);
    Reset();
    return ZekThread::Start(kPreloadJob);
}

void AkPlayer::Reset() {
    Stop();
    Start();
}

void AkPlayer::SetBufferSize(int frames) {
    if (frames == blockFrames_) return;
    blockFrames_ = frames;
    const bool wasRunning = running_.Get();
    Stop();
    {
        const auto lock = preloading_.MutexScope();
        for (const auto& voice : voices_) voice->SetBufferSize(frames);
    }
    running_.Set(wasRunning);
}

void AkPlayer::Start() {
    running_.Set(!voices_.empty());
}

void AkPlayer::Stop() {
    running_.Set(false);
    for (std::atomic<int>& event : events_) event = 0;
    // Kill only leaves a request with the stream; the Preload at the end carries it out on the
    // calling thread.
    for (const auto& voice : voices_) voice->Kill();
    activeCount_ = 0;
    Preload();  // lets go of the zones and closes the files
}

void AkPlayer::Exit() {
    Stop();
    Kill();
}

void AkPlayer::NoteOn(int key, int velocity) {
    running_.Read([&](bool running) {
        // A new strike replaces a pending key-up, which loses nothing, since StartVoice releases
        // the key's old voice anyway. Velocity 0 counts as a key-up.
        if (running && zones_.GetZone(key, velocity)) events_[key] = velocity > 0 ? velocity : kKeyUp;
    });
}

void AkPlayer::NoteOff(int key) {
    // Added to a velocity that is still waiting: 100 becomes 228, and PlayEvents starts the note
    // and then releases it.
    if (key >= 0 && key < CMapping::kKeys) events_[key] |= kKeyUp;
}

void AkPlayer::SetNormComp(float normalisation, float compensation) {
    normalisation_ = normalisation;
    compensation_ = compensation;
}

void AkPlayer::Preload() {
    const auto lock = preloading_.MutexScope();
    for (const auto& voice : voices_) voice->Preload();
}

void AkPlayer::OnRun() {
    while (true) {
        preloadWanted_.Clear();
        if (IsStopRequested()) return;
        Preload();
        const bool running = running_.Read([](bool value) { return value; });
        preloadWanted_.Wait(running ? AkVoice::kPreloadIntervalMs : kStoppedIntervalMs);
    }
}

int AkPlayer::OnAudioPlay(float* buffer, int frames, int /*channels*/, int /*bits*/) {
    const std::span out(buffer, static_cast<std::size_t>(frames) * kEngineChannels);
    std::ranges::fill(out, kDenormalGuard);
    running_.Read([&](bool running) {
        if (!running) return;
        PlayEvents();
        MixVoices(out);
    });

    const float level = level_;
    for (float& sample : out) sample = std::clamp((sample - kDenormalGuard) * level, -1.0f, 1.0f);
    return frames;
}

void AkPlayer::PlayEvents() {
    bool started = false;
    for (int key = 0; key < CMapping::kKeys; ++key) {
        if (events_[key].load(std::memory_order_relaxed) == 0) continue;
        // Taking and clearing in one step leaves an event that another thread stores just
        // afterwards for the next block.
        const int event = events_[key].exchange(0);

        if (const int velocity = event & ~kKeyUp; velocity > 0) {
            StartVoice(*zones_.GetZone(key, velocity), key, velocity);
            started = true;
        }
        if (event & kKeyUp) {
            for (AkVoice* voice : std::span(order_).first(activeCount_)) voice->NoteOff(key);
        }
    }
    // A short pre-buffer does not last until the next round.
    if (started) preloadWanted_.Raise();
}

void AkPlayer::StartVoice(const AkZone& zone, int key, int velocity) {
    for (AkVoice* voice : std::span(order_).first(activeCount_)) {
        if (voice->GetKey() != key) continue;
        voice->SetRelease(kRetriggerRelease);
        voice->ForceNoteOff(key);
    }
    if (activeCount_ == order_.size()) {
        // With A, B, C all playing, the order becomes B, C, A; A then lies outside the active part
        // and is the next voice handed out.
        std::ranges::rotate(order_, order_.begin() + 1);  // the oldest voice is taken
        --activeCount_;
    }

    AkVoice& voice = *order_[activeCount_++];
    voice.SetAttack(attackMs_);
    voice.SetRelease(release_);
    voice.NoteOn(zone, key, NoteGain(zone, velocity), fadeInFrames_);
}

float AkPlayer::NoteGain(const AkZone& zone, int velocity) const {
    const float fraction = static_cast<float>(velocity) / kHighestVelocity;
    // Half the highest velocity with an exponent of 2 gives 0.25 * 0.7 = 0.175 before the level
    // gain.
    return std::pow(fraction, velocityExponent_.load()) * kVoiceHeadroom *
           LevelGain(normalisation_, compensation_, maxPeak_, zone.sample->GetPeak(VlpSamp::kBothChannels));
}

void AkPlayer::MixVoices(std::span<float> out) {
    std::size_t playing = 0;
    for (std::size_t i = 0; i < activeCount_; ++i) {
        // Survivors move forward over ended voices and stay oldest first: if B of A, B, C ends,
        // the order is A, C, B with two active.
        if (order_[i]->MixTo(out)) std::swap(order_[playing++], order_[i]);
    }
    activeCount_ = playing;
}

}  // namespace vorlane
