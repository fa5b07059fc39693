#include "audio/AudioComp.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vorlane {
namespace {

/// The envelope falls no lower than this. Attack and decay are the times it takes between here and full scale.
constexpr double kFloor = 0.001;
constexpr int kLookBackFrames = 50;

double FramesOf(double seconds, double rate) {
    return std::max(seconds, 0.0) * rate + 0.5;
}

float Clip(float sample) {
    return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

/// The envelope of a frame whose level jumps faster than the attack allows: the frames before it are raised to meet
/// it, and if the look-back is too short for that, the envelope climbs as fast as it may from where it was.
double LookBack(double level, double rise, double* envelope, int index) {
    const int span = std::min(index, kLookBackFrames);
    if (span < 2) return level;

    double* earlier = envelope - 1;
    double needed = level / rise;
    for (int step = 0; step < span - 2; ++step) {
        if (needed <= *earlier) return level;
        *earlier-- = needed;
        needed /= rise;
    }
    if (needed <= *earlier) return level;

    for (; earlier != envelope; ++earlier) earlier[1] = earlier[0] * rise;
    return *envelope;
}

}  // namespace

void AudioComp::Init() {
    squares_.fill(0.0);
    squareSum_ = 0.0;
    nextSquare_ = 0;
    lastEnvelope_ = 0.0;
    UpdateCoefficients();
}

void AudioComp::SetRate(int rate) {
    rate_ = rate;
    UpdateCoefficients();
}

void AudioComp::SetThreshold(float decibels) {
    threshold_ = decibels;
    UpdateCoefficients();
}

void AudioComp::SetRatio(float ratio) {
    ratio_ = ratio;
}

void AudioComp::SetGain(float decibels) {
    gain_ = decibels;
    UpdateCoefficients();
}

void AudioComp::SetAttack(float seconds) {
    attack_ = seconds;
    UpdateCoefficients();
}

void AudioComp::SetDecay(float seconds) {
    decay_ = seconds;
    UpdateCoefficients();
}

void AudioComp::UpdateCoefficients() {
    thresholdPower_ = std::pow(10.0, threshold_ / 10.0);
    gainFactor_ = std::pow(10.0, gain_ / 20.0);
    rise_ = std::exp(-std::log(kFloor) / FramesOf(attack_, rate_));
    fall_ = std::exp(std::log(kFloor) / FramesOf(decay_, rate_));
}

float AudioComp::RmsVal(float left, float right) {
    const double level = std::max(Magnitude(left), Magnitude(right));
    double& oldest = squares_[nextSquare_];
    squareSum_ = squareSum_ - oldest + level * level;
    oldest = level * level;

    // Rounding leaves a residue in the running sum, of either sign. Summing afresh keeps it from piling up.
    if (++nextSquare_ == kRmsFrames) {
        nextSquare_ = 0;
        squareSum_ = std::accumulate(squares_.begin(), squares_.end(), 0.0);
    }
    return static_cast<float>(std::sqrt(std::max(squareSum_, 0.0) / kRmsFrames));
}

void AudioComp::Follow(float left, float right, double* envelope, int index) {
    const double level = RmsVal(left, right);
    const double rise = rise_;
    const double highest = static_cast<float>(lastEnvelope_ * rise);
    const double lowest = std::max<double>(static_cast<float>(lastEnvelope_ * fall_), kFloor);

    if (level < lowest) {
        *envelope = lowest;
    } else if (level < highest) {
        *envelope = level;
    } else {
        *envelope = LookBack(level, rise, envelope, index);
    }
    lastEnvelope_ = *envelope;
}

void AudioComp::Process(float* frames, int count) {
    for (int done = 0; done < count; done += kMaxBlockFrames) {
        ProcessBlock(frames + done * kEngineChannels, std::min(count - done, kMaxBlockFrames));
    }
}

void AudioComp::ProcessBlock(float* frames, int count) {
    if (lastEnvelope_ == 0.0) {
        for (int i = 0; i < std::min(count, kRmsFrames); ++i) RmsVal(frames[2 * i], frames[2 * i + 1]);
    }
    for (int i = 0; i < count; ++i) Follow(frames[2 * i], frames[2 * i + 1], &envelope_[i], i);

    const double threshold = thresholdPower_;
    const double exponent = 1.0 / ratio_;
    const double makeUp = gainFactor_;
    for (int i = 0; i < count; ++i) {
        const double reduction = envelope_[i] > threshold ? std::pow(threshold / envelope_[i], exponent) : 1.0;
        const auto gain = static_cast<float>(reduction * makeUp);
        frames[2 * i] = Clip(frames[2 * i] * gain);
        frames[2 * i + 1] = Clip(frames[2 * i + 1] * gain);
    }
}

}  // namespace vorlane
