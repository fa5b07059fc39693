#pragma once

#include <span>
#include <vector>

#include "audio/ZelFft.h"

namespace vorlane {

/// Takes a mono signal apart into overlapping frames of partials, lets a derived class change them, and puts it
/// together again, one frame later. One thread at a time.
class PhaseVocoder {
public:
    virtual ~PhaseVocoder() = default;

    /// Forgets the signal so far.
    void Reset();

    /// Transforms interleaved real and imaginary parts in place, unscaled: `sign` is -1 forward and +1 back.
    void Fft(std::span<float> data, int sign);
    static double Atan2(double y, double x);

protected:
    /// What one bin holds.
    struct Partial {
        float magnitude = 0;
        float frequency = 0;  ///< in hertz
    };

    /// `frameSize` is a power of two; a frame begins every `frameSize / oversampling` samples. A change of either
    /// resets. False, and nothing changes, for values that cannot work.
    bool Configure(int frameSize, int oversampling, float sampleRate);
    int FrameSize() const { return static_cast<int>(window_.size()); }

    /// `in` and `out` have the same length, and may be the same samples.
    void Process(std::span<const float> in, std::span<float> out);
    /// The bins from 0 Hz to half the rate. Their frequencies come from the phases' advance since the last frame.
    std::span<Partial> Analyse(std::span<const float> frame);
    virtual void Modify(std::span<Partial> partials) = 0;

private:
    void Synthesise();
    int Step() const { return FrameSize() / oversampling_; }
    double BinWidth() const { return sampleRate_ / static_cast<double>(FrameSize()); }

    int oversampling_ = 1;
    float sampleRate_ = 0;
    std::vector<float> window_;

    std::vector<float> input_;
    std::vector<float> output_;
    int filled_ = 0;  ///< Samples of the current step.
    std::vector<float> accumulator_;

    std::vector<Partial> partials_;
    std::vector<double> lastPhase_;
    std::vector<double> phaseSum_;

    ZelFft fft_;
    std::vector<float> spectrum_;
    std::vector<float> planes_;
};

}  // namespace vorlane
