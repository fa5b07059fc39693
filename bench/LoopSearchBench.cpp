#include <benchmark/benchmark.h>

#include "app/LoopSearch.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/project/TestProject.h"

namespace vorlane {
namespace {

constexpr int kRate = 44100;

/// One search of a stereo take, loading included: a held note, or noise such as a percussive take leaves.
void Search(benchmark::State& state, int seconds, AutoLoopSettings settings, bool noise) {
    test::TestProject project;
    const int frames = seconds * kRate;
    const test::Signal take =
        noise ? test::Interleave(test::PinkNoise(frames, 0.5, 1), test::PinkNoise(frames, 0.5, 2))
              : test::Interleave(test::Note(220, kRate, frames, 1), test::Note(220, kRate, frames, 2));
    VlpSamp& sample = project.RecordFrames(project.Program(), 60, 127, take);
    MemoPool pool;
    MemoSamp source(pool);
    LoopSearch search(source);

    for (auto _ : state) {
        source.Reset();
        // Noise has no loop to give.
        if (search.AutoLoop(sample, project.Program().SamplePath(60, 127), settings) == noise) {
            state.SkipWithError(noise ? "A loop in noise" : "No loop");
        }
    }
}

void Register(const char* name, int seconds, const AutoLoopSettings& settings, bool noise = false) {
    benchmark::RegisterBenchmark(name, Search, seconds, settings, noise)->Unit(benchmark::kMillisecond);
}

[[maybe_unused]] const bool kRegistered = [] {
    Register("LoopSearch/Music30s", 30,
             {.type = LoopType::kMusic, .searchStart = 0, .searchEnd = 1, .searchSize = 0.4f});
    Register("LoopSearch/Long10s", 10,
             {.type = LoopType::kLong, .searchStart = 0.3f, .searchEnd = 0.99f, .searchSize = 0.3f});
    Register("LoopSearch/Short", 4, {.type = LoopType::kShort, .searchStart = 0.5f});
    Register("LoopSearch/ShortNoise", 3, {.type = LoopType::kShort, .searchStart = 0.5f}, true);
    return true;
}();

}  // namespace
}  // namespace vorlane
