#pragma once

#include <span>
#include <vector>

#include "audio/PhaseVocoder.h"

namespace vorlane {

/// Learns the spectrum of a steady noise and takes it out of a mono signal.
class Denoiser : public PhaseVocoder {
public:
    /// Forgets the signal and the noise. False for settings that cannot work.
    [[nodiscard]] bool Init(int frameSize, int oversampling, float sampleRate);
    /// Returns the number of whole frames in `noise`. Nothing is learnt from four or fewer.
    int ScanNoise(std::span<const float> noise);
    /// Adds `amount` times the noise to every magnitude, so -1 takes it out. Lists on the standard output each bin
    /// whose frequency is not the noise's. Does nothing before Init.
    void Denoise(std::span<const float> in, std::span<float> out, float amount);

private:
    void Modify(std::span<Partial> partials) override;

    std::vector<Partial> noise_;
    float amount_ = 0;
};

}  // namespace vorlane
