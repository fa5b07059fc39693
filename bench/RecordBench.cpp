/*
 * Measures what one block costs while a take is being recorded. The fake device moves on only when
 * stepped, so the benchmark thread plays the part of the audio driver and sets the pace. Starting
 * a take is kept out of the timing; the blocks that follow it are what counts.
 */
#include <benchmark/benchmark.h>

#include "support/Signals.h"
#include "support/audio/FakeAudioSystem.h"
#include "support/audio/RecordingRig.h"

namespace vorlane {
namespace {

/// All that the audio thread does during a take: driver, router with meter, compressor and recorder.
void RecordCallback(benchmark::State& state) {
    constexpr int kRate = 96000;
    constexpr int kBlock = 1024;
    constexpr int kBlocksPerTake = 1000;
    constexpr int kKey = 60;

    // Notes that keep striking and dying away, so that the compressor never rests.
    constexpr int kBlocksPerNote = 50;
    constexpr int kNoteFrames = kBlocksPerNote * kBlock;
    test::Signal note = test::Interleave(test::Sine(220, kRate, kNoteFrames, 0.8), test::Noise(kNoteFrames));
    // Fades each note from full level to about a tenth of it.
    for (std::size_t i = 0; i < note.size(); ++i) note[i] *= 1.0f - 0.9f * static_cast<float>(i) / note.size();

    const auto device = std::make_shared<test::FakeAudioSystem>(kBlock);
    test::RecordingRig rig(kRate);
    rig.project.settings.audio.bits = 24;
    rig.project.settings.compressor.on = true;
    rig.bus.SetPeak(rig.window.GetWindow(), AudioBus::kPeakMessage, 0.2f);
    if (!rig.Connect(device, test::FakeAudioSystem::kDeviceName)) return state.SkipWithError("No device");

    int block = 0;
    for (auto _ : state) {
        // A take lasts 1000 blocks, about 10.7 seconds. That is a multiple of the 50 blocks of a
        // note, so each take begins with a strike.
        if (block % kBlocksPerTake == 0) {
            state.PauseTiming();
            // A note message still counted from the take before would end the wait below at once.
            rig.window.Take();
            rig.Record(kKey);
            while (rig.window.Count(CMagneto::kNoteMessage) == 0) device->Step();
            state.ResumeTiming();
        }
        // Block 51 plays the note's block 1, which starts at value 2048 because left and right
        // alternate.
        device->Step(std::span(note).subspan(block++ % kBlocksPerNote * 2 * kBlock, 2 * kBlock));
    }
    if (rig.recorder.GetRecordSize() == 0) state.SkipWithError("Nothing was recorded");
    state.counters["x_realtime"] = {static_cast<double>(kBlock) / kRate, benchmark::Counter::kIsIterationInvariantRate};
}
BENCHMARK(RecordCallback)->Name("Record/Callback")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vorlane
