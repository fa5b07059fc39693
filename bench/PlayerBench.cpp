/*
 * Measures how much CPU time the player needs to sound 32 notes of one take together, block by
 * block as an audio device would ask for them.
 */
#include <benchmark/benchmark.h>

#include "audio/AkPlayer.h"
#include "support/project/TestProject.h"

namespace vorlane {
namespace {

/// 32 stereo 16-bit notes, up to an octave and a third from the root, all streamed from the file.
void PlayVoices(benchmark::State& state) {
    constexpr int kRate = 44100;
    constexpr int kBlock = 1024;
    constexpr int kBlocks = 200;
    constexpr int kRoot = 60;
    constexpr int kVoices = 32;

    test::TestProject project;
    // The highest key, 16 above the root, reads 2.52 times as fast: 200 blocks of 1024 frames use
    // up some 516,000 frames of the take. Its 13 seconds hold 573,300, so no note runs out early.
    const VlpSamp& sample = project.Record(project.Program(), kRoot, 127, test::Note(262, kRate, 13 * kRate));
    AkPlayer player;
    player.SetBufferSize(kBlock);
    player.GetZoneMap().AddZone({0, 127, 1, 127, project.Program().SamplePath(kRoot, 127), kRoot, &sample});
    player.Init(kVoices);

    test::Signal block(2 * kBlock);
    for (auto _ : state) {
        player.Reset();
        for (int step = 1; step <= kVoices / 2; ++step) {
            player.NoteOn(kRoot - step, 20);
            player.NoteOn(kRoot + step, 20);
        }
        for (int i = 0; i < kBlocks; ++i) {
            player.OnAudioPlay(block.data(), kBlock, 2, 32);
            // Runs in turn with the playing, so its work is part of the time measured.
            player.Preload();
        }
        // The buffer holds just the last block by now, so silence here means that no voice lasted.
        if (test::Peak(block) == 0) state.SkipWithError("The notes ended early");
    }
    state.counters["x_realtime"] = {double{kBlocks} * kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate};
}
BENCHMARK(PlayVoices)->Name("Player/32Voices")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace vorlane
