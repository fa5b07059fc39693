#pragma once

#include <complex>
#include <span>
#include <vector>

namespace vorlane {

/// The fast Fourier transform. Every length is a power of two.
///
/// It keeps its tables and work space for the longest length seen, so only a longer one allocates.
/// One thread at a time.
class ZelFft {
public:
    /// The index of the lowest set bit: the logarithm of a power of two.
    static int NumberOfBitsNeeded(int n);
    static int ReverseBits(int i, int bits);
    /// Applies a window that is 0 at both ends.
    static void Hanning(std::span<float> samples);

    /// Prepares for transforms of up to `n` points.
    void Init(int n);
    int FastReverseBits(int i, int bits) const;

    /// The forward transform turns by exp(+2 pi i k / n); the inverse also divides by n.
    /// An empty `imagIn` stands for zeros. Input and output must not overlap.
    void FFT(bool inverse, std::span<const float> realIn, std::span<const float> imagIn, std::span<float> realOut,
             std::span<float> imagOut);
    /// One value for each sample: the upper half mirrors the lower, and the value for 0 Hz counts twice.
    void PowerSpectrum(std::span<const float> samples, std::span<float> power);

private:
    int tableBits_ = 0;
    std::vector<int> reversed_;
    /// Those of the pass that joins halves of length h are at h to 2h - 1.
    std::vector<std::complex<float>> twiddles_;
    std::vector<float> real_;
    std::vector<float> imag_;
};

}  // namespace vorlane
