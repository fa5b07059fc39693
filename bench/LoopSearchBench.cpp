#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>

#include <benchmark/benchmark.h>

#include "app/LoopSearch.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/project/TestProject.h"

namespace vorlane {
namespace {

constexpr int kRate = 44100;

constexpr AutoLoopSettings kShort{.type = LoopType::kShort, .searchStart = 0.5f};

/// A stereo take of that many seconds, one channel at a time.
using Take = std::function<test::Signal(int frames, unsigned seed)>;

/// One search of a stereo take, loading included; `loop` tells whether it must find one.
void Search(benchmark::State& state, int seconds, int bits, Take take, AutoLoopSettings settings,
            std::optional<bool> loop) {
    test::TestProject project;
    project.settings.audio.bits = bits;
    const int frames = seconds * kRate;
    VlpSamp& sample =
        project.RecordFrames(project.Program(), 60, 127, test::Interleave(take(frames, 1), take(frames, 2)));
    MemoPool pool;
    MemoSamp source(pool);
    LoopSearch search(source);

    for (auto _ : state) {
        source.Reset();
        const bool found = search.AutoLoop(sample, project.Program().SamplePath(60, 127), settings);
        if (loop && found != *loop) state.SkipWithError(found ? "A loop" : "No loop");
    }
}

void Register(const char* name, int seconds, Take take, const AutoLoopSettings& settings,
              std::optional<bool> loop = true, int bits = 16) {
    benchmark::RegisterBenchmark(name, Search, seconds, bits, std::move(take), settings, loop)
        ->Unit(benchmark::kMillisecond);
}

/// A held note.
test::Signal Note(int frames, unsigned seed) {
    return test::Note(220, kRate, frames, seed);
}

/// Noise such as a percussive take leaves.
test::Signal Noise(int frames, unsigned seed) {
    return test::PinkNoise(frames, 0.5, seed);
}

/// A bell's tail, quiet from the middle on.
test::Signal QuietDecay(int frames, unsigned /*seed*/) {
    return test::Decay(440, kRate, frames, -82);
}

/// From the search start on, a 24-bit tail just below zero: its 16-bit view holds one step below zero.
test::Signal QuietTail(int frames, unsigned seed) {
    test::Signal signal = test::Note(220, kRate, frames, seed);
    std::fill(signal.begin() + frames * 85 / 100, signal.end(), -0.4f / 32767);
    return signal;
}

/// Full scale and a step or two below it, as from a DC-coupled interface: a slow square of one step, and noise of one.
test::Signal FullScaleDc(int frames, unsigned seed) {
    constexpr int kSquareHertz = 5;
    std::mt19937 random(seed);
    std::bernoulli_distribution noise;
    test::Signal signal(frames);
    for (int i = 0; i < frames; ++i) {
        const int steps = 32767 - (i * 2 * kSquareHertz / kRate % 2) - (noise(random) ? 1 : 0);
        signal[i] = (steps + 0.5f) / 32767;  // stored as `steps`, which truncates
    }
    return signal;
}

/// Random steps: its power falls with the square of the frequency, as a rumble's.
test::Signal BrownNoise(int frames, unsigned seed) {
    const test::Signal white = test::Noise(frames, 1, seed);
    test::Signal signal(frames);
    double level = 0;
    double peak = 0;
    for (int i = 0; i < frames; ++i) {
        level = 0.9995 * level + white[i];
        signal[i] = static_cast<float>(level);
        peak = std::max(peak, std::abs(level));
    }
    for (float& value : signal) value = static_cast<float>(0.5 * value / peak);
    return signal;
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("LoopSearch/Music30s", 30, Note,
             {.type = LoopType::kMusic, .searchStart = 0, .searchEnd = 1, .searchSize = 0.4f});
    Register("LoopSearch/Long10s", 10, Note,
             {.type = LoopType::kLong, .searchStart = 0.3f, .searchEnd = 0.99f, .searchSize = 0.3f});
    Register("LoopSearch/Short", 4, Note, kShort);
    // Noise has no loop to give where its shortest loop does not fit.
    Register("LoopSearch/ShortNoise/3s", 3, Noise, kShort, false);
    Register("LoopSearch/ShortNoise/10s", 10, Noise, kShort, std::nullopt);
    Register("LoopSearch/ShortNoise/20s", 20, Noise, kShort, std::nullopt);
    Register("LoopSearch/QuietDecay24", 10, QuietDecay, kShort, std::nullopt, 24);
    Register("LoopSearch/QuietTail24", 10, QuietTail,
             {.type = LoopType::kShort, .minCycles = 8, .searchStart = 0.9f, .quality = 20}, false, 24);
    Register("LoopSearch/FullScaleDc", 8, FullScaleDc, {}, std::nullopt);
    Register("LoopSearch/FullScaleDc/Thorough", 8, FullScaleDc, {.minCycles = 4, .quality = 20}, std::nullopt);
    Register("LoopSearch/BrownNoise60s", 60, BrownNoise, {.quality = 20}, std::nullopt);
    return true;
}();

}  // namespace
}  // namespace vorlane
