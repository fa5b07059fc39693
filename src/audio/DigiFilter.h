#pragma once

#include <span>
#include <vector>

#include "audio/PhaseVocoder.h"

namespace vorlane {

/// Shifts the pitch of a mono signal and keeps its length.
class DigiFilter : public PhaseVocoder {
public:
    /// Multiplies every frequency by `shift`. A signal may come in pieces of any length. False for settings that
    /// cannot work.
    [[nodiscard]] bool PitchShift(float shift, int frameSize, int oversampling, float sampleRate,
                                  std::span<const float> in, std::span<float> out);

private:
    void Modify(std::span<Partial> partials) override;

    float shift_ = 1;
    std::vector<Partial> analysed_;
};

}  // namespace vorlane
