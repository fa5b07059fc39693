/*
 * Checks the signal processing on generated noise and sine tones, with no audio device or file.
 * The transform is compared with a slow direct sum, the pitch shifter by the pitch measured in its
 * output, and the denoiser by the level that remains.
 */
#include <complex>
#include <numbers>

#include <gmock/gmock.h>

#include "audio/Denoiser.h"
#include "audio/DigiFilter.h"
#include "audio/ZelFft.h"
#include "support/Signals.h"

namespace vorlane {
namespace {

using test::Signal;
using testing::FloatNear;
using testing::Pointwise;

constexpr float kRate = 44100;

// Sums one bin directly, with a positive exponent: for n = 4, bin 1, sample 1 is multiplied by +i.
// The forward FFT must use the same sign and no scaling.
std::complex<double> DirectTransform(const Signal& real, const Signal& imag, int bin) {
    const int n = static_cast<int>(real.size());
    std::complex<double> sum;
    for (int i = 0; i < n; ++i) {
        sum += std::complex<double>(real[i], imag[i]) * std::polar(1.0, 2 * std::numbers::pi * i * bin / n);
    }
    return sum;
}

TEST(ZelFft, AgreesWithADirectTransformAndUndoesItself) {
    ZelFft fft;
    for (const int n : {16384, 2, 64}) {  // the longest first: the others use its tables
        const Signal real = test::Noise(n, 1, 1);
        const Signal imag = test::Noise(n, 1, 2);
        Signal outReal(n), outImag(n), backReal(n), backImag(n), power(n);
        fft.FFT(false, real, imag, outReal, outImag);
        fft.FFT(true, outReal, outImag, backReal, backImag);
        fft.PowerSpectrum(real, power);

        // Direct sums are slow, so long transforms are checked at intervals: the step is 257 for
        // 16384 points, 2 for 64 and 1 for 2.
        for (int bin = 0; bin < n; bin += n / 64 + 1) {
            const std::complex<double> found(outReal[bin], outImag[bin]);
            EXPECT_LT(std::abs(found - DirectTransform(real, imag, bin)), 1e-3) << bin << " of " << n;
            // The spectrum holds squared magnitudes, with bin 0 expected at twice its value.
            const double expected = std::norm(DirectTransform(real, Signal(n), bin)) * (bin == 0 ? 2 : 1);
            EXPECT_NEAR(power[bin], expected, 1e-4 * n) << bin << " of " << n;
        }
        EXPECT_THAT(backReal, Pointwise(FloatNear(1e-5f), real));
        EXPECT_THAT(backImag, Pointwise(FloatNear(1e-5f), imag));
    }
}

TEST(DigiFilter, MovesAToneByTheRatioAsked) {
    for (const float shift : {0.5f, 1.0f, 1.26f, 2.0f}) {
        Signal signal = test::Sine(440, kRate, 16000);
        DigiFilter filter;
        // One filter gets both pieces, 777 and 15223 samples, in place, so its state must carry
        // over an uneven cut.
        for (const std::span piece : {std::span(signal).first(777), std::span(signal).subspan(777)}) {
            ASSERT_TRUE(filter.PitchShift(shift, 2048, 8, kRate, piece, piece));
        }
        // The start of the output is left out, as the filter needs time to settle.
        const std::span settled = std::span(signal).subspan(6000);
        EXPECT_NEAR(test::Cents(test::Pitch(settled, kRate), 440 * shift), 0, 3) << shift;
        EXPECT_GT(test::Rms(settled), 0.05) << shift;
    }
}

TEST(Denoiser, LowersALearntNoiseAndKeepsTheTone) {
    const auto level = [](double toneAmplitude, float amount) {
        Signal signal = test::Noise(6000, 0.05, 1);
        std::ranges::transform(signal, test::Sine(1000, kRate, 6000, toneAmplitude), signal.begin(), std::plus());
        Denoiser denoiser;
        EXPECT_TRUE(denoiser.Init(256, 4, kRate));
        // 10000 / 256 rounds down to 39. The noise learnt has another seed than the noise in the
        // signal.
        EXPECT_EQ(denoiser.ScanNoise(test::Noise(10000, 0.05, 2)), 39);
        testing::internal::CaptureStdout();
        denoiser.Denoise(signal, signal, amount);
        testing::internal::GetCapturedStdout();
        return test::Rms(std::span(signal).subspan(1000));
    };
    // Amount 0 takes the same path and serves as the baseline.
    EXPECT_LT(level(0, -1), 0.4 * level(0, 0));
    EXPECT_GT(level(0.5, -1), 0.95 * level(0.5, 0));
}

}  // namespace
}  // namespace vorlane
