// Saving and loading a project. The recorder saves after every take, so the cost per sample must not grow with the
// size of the project.

#include <benchmark/benchmark.h>

#include "project/MyProject.h"
#include "support/TempDir.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kSamplesPerProgram = 240;

/// Fully recorded programs of 60 keys at 4 velocities. Neither saving nor loading looks at the sample files.
void Fill(MyProject& project, std::int64_t samples) {
    for (int key = project.GetLoKey(); key <= project.GetHiKey(); ++key) project.SetNote(key, true);
    for (const int velocity : {54, 83, 106, 127}) project.SetVelo(velocity, true);
    project.PatchLoadGeneral();
    while (project.ProgramCount() < samples / kSamplesPerProgram) project.CreateProgram("Program");
    for (int i = 0; i < project.ProgramCount(); ++i) {
        for (const auto [key, velocity] : project.Cells()) {
            VlpSamp& sample = project.GetProgram(i)->GetSample(key, velocity);
            static_cast<SampleFormat&>(sample) = {.bits = 24, .rate = 48000, .channels = 2};
            sample.SetSize(480'000);
        }
    }
}

void Measure(benchmark::State& state, bool (*operation)(MyProject&)) {
    const test::TempDir folder;
    MyProject project;
    project.Create(folder / "Bench.vlp");
    Fill(project, state.range(0));
    if (!project.Save()) state.SkipWithError(project.GetError().c_str());
    for (auto _ : state) {
        if (!operation(project)) state.SkipWithError(project.GetError().c_str());
    }
    state.counters["per_sample"] = benchmark::Counter(
        project.NumberOfRecordedSamples(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Save(benchmark::State& state) {
    Measure(state, [](MyProject& project) { return project.Save(); });
}

/// Includes renewing the backup.
void Load(benchmark::State& state) {
    Measure(state, [](MyProject& project) { return project.Load(project.GetFullPath()); });
}

/// Where the next take of a full project's last cell goes, when the other cells are all recorded (0), all set aside
/// because their files are away (1), or all yet to be recorded (2). Each of them is asked whether it holds the name.
void NextTakePath(benchmark::State& state) {
    const test::TempDir folder;
    MyProject project;
    project.Create(folder / "Bench.vlp");
    Fill(project, kSamplesPerProgram * MyProject::kMaxPrograms);
    for (int i = 0; i < project.ProgramCount(); ++i) {
        project.GetProgram(i)->SetName(Format("Program%d", i));
        for (const auto [key, velocity] : project.Cells()) {
            VlpSamp& sample = project.GetProgram(i)->GetSample(key, velocity);
            if (state.range(0) == 1) sample.SetAside();
            if (state.range(0) == 2) sample.Reset();
        }
    }
    VlpProg& last = *project.GetProgram(project.ProgramCount() - 1);
    last.GetSample(project.GetHiKey(), 127).Reset();
    if (last.SamplePath(project.GetHiKey(), 127) != last.DerivedPath(project.GetHiKey(), 127)) {
        state.SkipWithError("Another cell derives the same name");
    }
    for (auto _ : state) benchmark::DoNotOptimize(last.SamplePath(project.GetHiKey(), 127));
}

BENCHMARK(Save)->Name("Project/Save")->Arg(240)->Arg(15'360)->Unit(benchmark::kMillisecond);
BENCHMARK(Load)->Name("Project/Load")->Arg(240)->Arg(15'360)->Unit(benchmark::kMillisecond);
BENCHMARK(NextTakePath)->Name("Project/NextTakePath")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
