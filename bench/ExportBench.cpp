// Exporting: the speed of the audio on its way out, and the cost of a zone, which must not grow with their number.

#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/export/TestExport.h"

namespace vorlane {
namespace {

void Measure(benchmark::State& state, test::TestExport& project, ExportFormat format) {
    for (auto _ : state) {
        if (const auto result = project.Export(format); !result) state.SkipWithError(result.message());
    }
}

/// A minute of 24-bit stereo at 48 kHz, normalised and written as 16-bit WAV files at 44.1 kHz.
void Resample(benchmark::State& state) {
    constexpr int kSecondsPerTake = 10;
    test::TestExport project;
    project.settings.audio = {.sampleRate = 48000, .bits = 24, .channels = 2};
    project.settings.levels = {};
    project.maxRate = 44100;
    project.maxBits = 16;
    project.Map({48, 60, 72}, {63, 127});
    project.RecordTones(project.Program(), kSecondsPerTake * 48000);

    Measure(state, project, ExportFormat::kHalion);
    state.counters["x_realtime"] =
        benchmark::Counter(project.SampleCount() * kSecondsPerTake, benchmark::Counter::kIsIterationInvariantRate);
}

std::vector<int> Consecutive(int first, int count) {
    std::vector<int> values(count);
    std::iota(values.begin(), values.end(), first);
    return values;
}

/// One program of short mono takes: every key, at as many velocities as it takes.
void Zones(benchmark::State& state, ExportFormat format) {
    constexpr int kKeys = 128;
    const int layers = static_cast<int>(state.range(0)) / kKeys;
    test::TestExport project;
    project.settings.audio.channels = 1;
    project.settings.levels = {};
    project.Map(Consecutive(0, kKeys), Consecutive(128 - layers, layers));
    project.RecordTones(project.Program(), 1024);

    Measure(state, project, format);
    state.counters["per_zone"] = benchmark::Counter(
        project.SampleCount(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BothSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Resample)->Name("Export/Resample")->Unit(benchmark::kMillisecond);
// One file; one file after regrouping by key and velocity; a file for each sample, after regrouping by switch.
BENCHMARK_CAPTURE(Zones, , ExportFormat::kSoundFont)->Name("Export/Zones")->Apply(BothSizes);
BENCHMARK_CAPTURE(Zones, , ExportFormat::kGiga)->Name("Export/Zones/Giga")->Apply(BothSizes);
BENCHMARK_CAPTURE(Zones, , ExportFormat::kKontakt)->Name("Export/Zones/Kontakt")->Apply(BothSizes);

}  // namespace
}  // namespace vorlane
