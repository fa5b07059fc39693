/*
 * Takes sound apart into partials and puts it together again, in overlapping frames. `Process`
 * gathers input until a step is full. Then `Analyse` finds the magnitude and frequency of each
 * bin, `Modify` may change them, and `Synthesise` adds the resulting frame to the accumulator,
 * whose first step is played next. `Configure` must succeed before any of this, as it sizes the
 * buffers.
 */
#include "audio/PhaseVocoder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace vorlane {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr int kForward = -1;
constexpr int kBack = 1;

}  // namespace

void PhaseVocoder::Reset() {
    // Bins from zero up to half the sample rate: 513 for a frame of 1024. The rest of a real
    // signal's spectrum only mirrors these.
    const std::size_t bins = window_.size() / 2 + 1;
    input_.assign(window_.size(), 0);
    output_.assign(Step(), 0);
    filled_ = 0;
    accumulator_.assign(window_.size(), 0);
    partials_.assign(bins, {});
    lastPhase_.assign(bins, 0);
    phaseSum_.assign(bins, 0);
    spectrum_.assign(2 * window_.size(), 0);
}

bool PhaseVocoder::Configure(int frameSize, int oversampling, float sampleRate) {
    // Everything is checked before anything is changed, so a refused call leaves the old setup
    // working.
    if (frameSize < 2 || !std::has_single_bit(static_cast<unsigned>(frameSize))) return false;
    // Written as a negation so that it refuses NaN as well.
    if (oversampling < 1 || oversampling > frameSize || !(sampleRate > 0)) return false;

    sampleRate_ = sampleRate;
    // A new sample rate alone keeps the buffers, and the sound runs on. The window comes before
    // `Reset`, which takes its sizes from it.
    if (frameSize != FrameSize() || oversampling != oversampling_) {
        oversampling_ = oversampling;
        window_.resize(frameSize);
        for (int k = 0; k < frameSize; ++k)
            window_[k] = static_cast<float>(0.5 - 0.5 * std::cos(kTurn * k / frameSize));
        Reset();
    }
    return true;
}

// Works in place on real and imaginary parts in turn. The four planes are the real and imaginary
// input, then the real and imaginary output.
void PhaseVocoder::Fft(std::span<float> data, int sign) {
    const std::size_t n = data.size() / 2;
    planes_.resize(4 * n);
    const auto plane = [&](std::size_t index) { return std::span(planes_).subspan(index * n, n); };

    // ZelFft turns the positive way; the other way is the same between two conjugations.
    const auto conjugation = static_cast<float>(sign);
    for (std::size_t i = 0; i < n; ++i) {
        plane(0)[i] = data[2 * i];
        plane(1)[i] = data[2 * i + 1] * conjugation;
    }
    fft_.FFT(false, plane(0), plane(1), plane(2), plane(3));
    for (std::size_t i = 0; i < n; ++i) {
        data[2 * i] = plane(2)[i];
        data[2 * i + 1] = plane(3)[i] * conjugation;
    }
}

double PhaseVocoder::Atan2(double y, double x) {
    return y == 0 ? 0 : std::atan2(y, x);
}

void PhaseVocoder::Process(std::span<const float> in, std::span<float> out) {
    const int step = Step();
    for (std::size_t i = 0; i < in.size(); ++i) {
        input_[FrameSize() - step + filled_] = in[i];
        // Plays what earlier frames produced, so the output lags the input. As `in[i]` has been
        // read by now, both spans may be the same buffer.
        out[i] = output_[filled_];
        if (++filled_ < step) continue;

        // `Analyse` returns a view of `partials_`, so changes made through it reach `Synthesise`.
        Modify(Analyse(input_));
        Synthesise();
        std::copy_n(accumulator_.begin(), step, output_.begin());
        // The freed tail must be zero because the next frame is added to it. `input_` needs no
        // such clearing, as new samples overwrite its tail.
        std::fill(std::shift_left(accumulator_.begin(), accumulator_.end(), step), accumulator_.end(), 0.0f);
        std::shift_left(input_.begin(), input_.end(), step);
        filled_ = 0;
    }
}

std::span<PhaseVocoder::Partial> PhaseVocoder::Analyse(std::span<const float> frame) {
    for (int k = 0; k < FrameSize(); ++k) {
        spectrum_[2 * k] = frame[k] * window_[k];
        spectrum_[2 * k + 1] = 0;
    }
    Fft(spectrum_, kForward);

    const double advancePerBin = kTurn * Step() / FrameSize();
    for (int k = 0; k < std::ssize(partials_); ++k) {
        const std::complex<double> bin(spectrum_[2 * k], spectrum_[2 * k + 1]);
        // A tone at the centre of bin k turns by k * `advancePerBin` from frame to frame. What is
        // left, wrapped to half a turn either way, tells how far off centre it is: with
        // oversampling 4, a surplus of pi/4 in bin 10 means 10.5 bin widths.
        const double surplus = std::remainder(std::arg(bin) - lastPhase_[k] - k * advancePerBin, kTurn);
        lastPhase_[k] = std::arg(bin);
        partials_[k] = {.magnitude = static_cast<float>(2 * std::abs(bin)),
                        .frequency = static_cast<float>((k + surplus * oversampling_ / kTurn) * BinWidth())};
    }
    return partials_;
}

void PhaseVocoder::Synthesise() {
    const double advancePerBin = kTurn * Step() / FrameSize();
    // The analysis is still in here, and its upper half is not written below.
    std::ranges::fill(spectrum_, 0.0f);
    for (int k = 0; k < std::ssize(partials_); ++k) {
        const double surplus = (partials_[k].frequency / BinWidth() - k) * kTurn / oversampling_;
        // Summing the phase from frame to frame makes the frames join without a break. Wrapping it
        // keeps the number small, and so exact, however long it plays.
        phaseSum_[k] = std::remainder(phaseSum_[k] + surplus + k * advancePerBin, kTurn);
        spectrum_[2 * k] = static_cast<float>(partials_[k].magnitude * std::cos(phaseSum_[k]));
        spectrum_[2 * k + 1] = static_cast<float>(partials_[k].magnitude * std::sin(phaseSum_[k]));
    }
    Fft(spectrum_, kBack);

    const float scale = 2.0f / static_cast<float>(FrameSize() / 2 * oversampling_);
    // Added, not assigned, since each output sample is the sum of several overlapping frames. Only
    // the real parts are sound.
    for (int k = 0; k < FrameSize(); ++k) accumulator_[k] += scale * window_[k] * spectrum_[2 * k];
}

}  // namespace vorlane
