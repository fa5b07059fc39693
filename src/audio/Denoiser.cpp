/*
 * Averages the spectrum of a noise sample and adds a multiple of it to each spectrum of the
 * signal. Init sizes the profile, ScanNoise fills it, and Denoise runs the vocoder, which hands
 * its partials to Modify. An empty profile marks an object that is not set up yet.
 */
#include "audio/Denoiser.h"

#include <algorithm>
#include <cstdio>

#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kFewestNoiseFrames = 5;

}  // namespace

bool Denoiser::Init(int frameSize, int oversampling, float sampleRate) {
    if (!Configure(frameSize, oversampling, sampleRate)) return false;
    Reset();
    // A frame of 1024 samples has 513 bins, from 0 up to half the sample rate.
    noise_.assign(frameSize / 2 + 1, {});
    return true;
}

int Denoiser::ScanNoise(std::span<const float> noise) {
    if (noise_.empty()) return 0;
    // The old profile goes first, so a noise that is too short leaves none at all.
    std::ranges::fill(noise_, Partial{});
    // A rest shorter than a frame is ignored: 6000 samples hold 5 frames of 1024.
    const int frames = static_cast<int>(noise.size() / FrameSize());
    if (frames < kFewestNoiseFrames) return frames;

    for (int frame = 0; frame < frames; ++frame) {
        const std::span partials = Analyse(noise.subspan(static_cast<std::size_t>(frame) * FrameSize(), FrameSize()));
        for (std::size_t bin = 0; bin < partials.size(); ++bin) {
            noise_[bin].magnitude += partials[bin].magnitude / static_cast<float>(frames);
            // Only the magnitudes are averaged. The frequency is that of the last frame.
            noise_[bin].frequency = partials[bin].frequency;
        }
    }
    return frames;
}

void Denoiser::Denoise(std::span<const float> in, std::span<float> out, float amount) {
    if (noise_.empty()) return;
    // Modify receives nothing but the partials, so the amount travels in a member.
    amount_ = amount;
    Process(in, out);
}

void Denoiser::Modify(std::span<Partial> partials) {
    for (std::size_t bin = 0; bin < partials.size(); ++bin) {
        Partial& partial = partials[bin];
        // Below zero the noise would come back with its phase turned.
        partial.magnitude = std::max(partial.magnitude + amount_ * noise_[bin].magnitude, 0.0f);
        if (partial.frequency != noise_[bin].frequency) {
            std::fputs(Format("Noise:%.2f   Audio:%.2f\n", noise_[bin].frequency, partial.frequency).c_str(), stdout);
        }
    }
}

}  // namespace vorlane
