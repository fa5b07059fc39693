/*
 * Builds the fixed inputs for comparing loop searches: a list of synthetic takes and a list of
 * settings, to be combined by the caller. A take holds a function and not its audio, so building
 * the list makes no signal; that happens when `frames` is called. Two helpers fill in the channel
 * count, so that it agrees with the number of signals interleaved.
 */
#include "support/loops/LoopSet.h"

namespace vorlane::test {
namespace {

// The sides are made with seeds 1 and 2, so a generator that uses its seed gives two different
// channels: `261.6 + seed` is 262.6 Hz on the first and 263.6 Hz on the second.
LoopTake Stereo(std::string name, int rate, int bits, std::function<Signal(unsigned seed)> channel) {
    return {std::move(name), rate, 2, bits, [channel] { return Interleave(channel(1), channel(2)); }};
}

LoopTake Mono(std::string name, int rate, int bits, std::function<Signal()> channel) {
    return {std::move(name), rate, 1, bits, std::move(channel)};
}

}  // namespace

std::vector<LoopTake> LoopTakes() {
    // Also the number of frames in a second, so `3 * kRate` frames last three seconds. Being
    // constexpr, it needs no capture in the lambdas.
    constexpr int kRate = 44100;
    return {
        Stereo("note 220 Hz", kRate, 16, [](unsigned seed) { return Note(220, kRate, 100000, seed); }),
        Mono("note 523 Hz", kRate, 16, [] { return Note(523, kRate, 70000); }),
        Stereo("note 523 Hz at 96 kHz", 96000, 16, [](unsigned seed) { return Note(523, 96000, 120000, seed); }),
        Mono("note 82 Hz", kRate, 24, [] { return Note(82.4, kRate, 150000); }),
        Mono("sine 82 Hz", kRate, 16, [] { return Sine(82.4, kRate, 100000); }),
        Stereo("sine 262 Hz", kRate, 16, [](unsigned seed) { return Sine(261.6 + seed, kRate, 100000); }),
        Mono("sine 440 Hz at 48 kHz", 48000, 16, [] { return Sine(440, 48000, 60000, 0.8); }),
        Stereo("sine 1319 Hz", kRate, 32, [](unsigned seed) { return Sine(1318.5, kRate, 100000, 0.3 * seed); }),
        Mono("decay 440 Hz, -70 dB", kRate, 16, [] { return Decay(440, kRate, 3 * kRate, -70); }),
        Stereo("decay 440 Hz, -82 dB", kRate, 16,
               [](unsigned seed) { return Decay(440 + seed, kRate, 3 * kRate, -82); }),
        Mono("decay 440 Hz, -95 dB", kRate, 16, [] { return Decay(440, kRate, 3 * kRate, -95); }),
        Mono("decay 660 Hz, -40 dB, 24 bits", kRate, 24, [] { return Decay(660, kRate, 3 * kRate, -40); }),
        Stereo("decay 440 Hz, -70 dB, 24 bits", kRate, 24, [](unsigned) { return Decay(440, kRate, 3 * kRate, -70); }),
        Mono("decay 220 Hz, -82 dB, 24 bits", kRate, 24, [] { return Decay(220, kRate, 2 * kRate, -82); }),
        Mono("white noise", kRate, 16, [] { return Noise(kRate); }),
        Stereo("white noise", kRate, 16, [](unsigned seed) { return Noise(2 * kRate, 0.5, seed); }),
        Stereo("white noise, 24 bits", kRate, 24, [](unsigned seed) { return Noise(kRate, 0.1, seed); }),
        Mono("pink noise", kRate, 16, [] { return PinkNoise(3 * kRate / 2); }),
        Stereo("pink noise", kRate, 16, [](unsigned seed) { return PinkNoise(2 * kRate, 0.5, seed); }),
        Stereo("pink noise, 3 s", kRate, 16, [](unsigned seed) { return PinkNoise(3 * kRate, 0.5, seed); }),
        Stereo("quiet pink noise, 24 bits", kRate, 24, [](unsigned seed) { return PinkNoise(3 * kRate, 0.01, seed); }),
    };
}

std::vector<AutoLoopSettings> LoopSettings() {
    const auto shortLoop = [](int quality, int cycles) {
        // The search end and size are not set here and keep their defaults.
        return AutoLoopSettings{.type = LoopType::kShort, .minCycles = cycles, .searchStart = 0.5f, .quality = quality};
    };
    // As PlainLoopSearch reads them, the long loop starts between 30 and 60 percent of the take
    // and ends between 69 and 99 percent; the music loop uses the first and the last 40 percent.
    return {
        shortLoop(1, 24),
        shortLoop(5, 8),
        shortLoop(10, 24),
        shortLoop(20, 4),
        {.type = LoopType::kLong, .searchStart = 0.3f, .searchEnd = 0.99f, .searchSize = 0.3f},
        {.type = LoopType::kMusic, .searchStart = 0, .searchEnd = 1, .searchSize = 0.4f},
    };
}

}  // namespace vorlane::test
