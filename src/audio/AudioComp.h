#pragma once

#include <array>
#include <atomic>

#include "audio/AudioFormat.h"

namespace vorlane {

/// A stereo-linked RMS compressor with a short look-back attack, make-up gain and hard clipping.
///
/// UI thread: the setters, at any time. Audio thread: Process, Follow, RmsVal. Init: while no audio is processed.
class AudioComp {
public:
    AudioComp() { Init(); }

    /// Forgets the signal so far; the settings stay.
    void Init();

    /// The rate by which attack and decay become frames; 44100 unless it is set.
    void SetRate(int rate);
    void SetThreshold(float decibels);
    void SetRatio(float ratio);
    void SetGain(float decibels);
    void SetAttack(float seconds);
    void SetDecay(float seconds);

    /// Compresses `count` interleaved stereo frames in place.
    void Process(float* frames, int count);

    /// Pushes one frame into the RMS window and returns the window's RMS.
    float RmsVal(float left, float right);

    /// Computes `*envelope` for frame `index` of a block. A sudden attack also raises the values before it.
    void Follow(float left, float right, double* envelope, int index);

private:
    static constexpr int kRmsFrames = 100;

    void UpdateCoefficients();
    void ProcessBlock(float* frames, int count);

    double attack_ = 0.2;
    double threshold_ = -24.0;
    double decay_ = 1.0;
    double gain_ = 0.0;
    double rate_ = 44100.0;

    // The settings in the form that the audio thread uses.
    std::atomic<double> ratio_ = 4.0;
    std::atomic<double> rise_;
    std::atomic<double> fall_;
    std::atomic<double> thresholdPower_;
    std::atomic<double> gainFactor_;

    std::array<double, kRmsFrames> squares_{};
    double squareSum_ = 0.0;
    int nextSquare_ = 0;
    double lastEnvelope_ = 0.0;
    std::array<double, kMaxBlockFrames> envelope_{};
};

}  // namespace vorlane
