// Exporting: the speed of the audio on its way out, and the cost of a zone, which must not grow with their number.

#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/Files.h"
#include "support/export/TestExport.h"
#include "util/Text.h"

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

/// Exporting a large instrument again into the folder of the first export, which must then hold the same files.
void Again(benchmark::State& state, ExportFormat format, int programs, int keys, int layers) {
    test::TestExport project;
    project.settings.audio.channels = 1;
    project.settings.levels = {};
    project.Map(Consecutive(24, keys), Consecutive(128 - layers, layers));
    for (int index = 1; index < programs; ++index) project.CreateProgram(Format("Piano %d", index + 1));
    for (int index = 0; index < programs; ++index) project.RecordTones(project.Program(index), 256);
    if (format == ExportFormat::kMarquent) project.SwitchByKey(12);
    if (const auto result = project.Export(format); !result) state.SkipWithError(result.message());
    const std::size_t files = test::ListFiles(project.destination).size();

    for (auto _ : state) {
        if (const auto result = project.Export(format); !result) state.SkipWithError(result.message());
        if (test::ListFiles(project.destination).size() != files) state.SkipWithError("The folder grew.");
    }
    state.counters["files"] = static_cast<double>(files);
}

/// The first export and two more.
void ThreeExports(benchmark::internal::Benchmark* benchmark) {
    benchmark->Iterations(2)->Unit(benchmark::kSecond);
}

void BothSizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Resample)->Name("Export/Resample")->Unit(benchmark::kMillisecond);
// One file; one file after regrouping by key and velocity; a file for each sample, after regrouping by switch.
BENCHMARK_CAPTURE(Zones, , ExportFormat::kSoundFont)->Name("Export/Zones")->Apply(BothSizes);
BENCHMARK_CAPTURE(Zones, , ExportFormat::kGiga)->Name("Export/Zones/Giga")->Apply(BothSizes);
BENCHMARK_CAPTURE(Zones, , ExportFormat::kKontakt)->Name("Export/Zones/Kontakt")->Apply(BothSizes);
// A key-switched instrument of 8 programs of 88 keys at 5 velocities; a bank of 12 programs of 960 zones.
BENCHMARK_CAPTURE(Again, , ExportFormat::kMarquent, 8, 88, 5)->Name("Export/Again/Marquent")->Apply(ThreeExports);
BENCHMARK_CAPTURE(Again, , ExportFormat::kHalion, 12, 96, 10)->Name("Export/Again/HALion")->Apply(ThreeExports);

}  // namespace
}  // namespace vorlane
