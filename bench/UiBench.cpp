#include <cstdlib>

#include <benchmark/benchmark.h>

#include "app/views/XKeymap.h"
#include "app/views/XVorlane.h"
#include "audio/MemoPool.h"
#include "audio/MemoSamp.h"
#include "support/project/TestProject.h"
#include "support/toolkit/ToolkitTest.h"

namespace vorlane {
namespace {

/// The views are measured at about their size in the largest main window, until the pixels have reached the desktop.
struct Screen {
    Screen() { window.Show(); }

    struct Offscreen {
        Offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
    } offscreen;
    test::TestDesktop desktop;
    test::RecordingWindow window{1450, 850};
};

/// 128 keys by 32 layers, all recorded and all selected.
void RedrawKeymap(benchmark::State& state) {
    test::TestProject project;
    project.SetKeyRange(0, CMapping::kKeys - 1);
    for (int key = 0; key < CMapping::kKeys; ++key) project.SetNote(key, true);
    for (int velocity = 3; velocity < CMapping::kVelocities; velocity += 4) project.SetVelo(velocity, true);
    for (const auto [key, velocity] : project.Cells()) project.Program().GetSample(key, velocity).SetSize(1);

    Screen screen;
    XKeymap& map = *screen.window.Add<XKeymap>({0, 0, 0, 0}, 0);
    map.SetProgram(&project.Program());
    map.DisplayZones(true);
    test::DragMouse(map, {0, 0}, {map.GetLocalRect().right, map.GetLocalRect().bottom});
    if (map.SelectCount() != 128 * 32) state.SkipWithError("Not every zone is selected");

    for (auto _ : state) {
        map.Redraw();
        test::HandleEvents();
    }
}
BENCHMARK(RedrawKeymap)->Name("Ui/KeymapRedraw")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

/// Reading 30 seconds of 24-bit stereo from the file, and drawing them.
void ShowSample(benchmark::State& state) {
    constexpr int kRate = 48000;
    test::TestProject project;
    project.settings.audio.sampleRate = kRate;
    project.settings.audio.bits = 24;
    VlpSamp& sample = project.Record(project.Program(), 60, 127, test::Note(262, kRate, 30 * kRate));
    const std::string path = project.Program().SamplePath(60, 127);

    MemoPool pool;
    MemoSamp source(pool);
    Screen screen;
    XVorlane& view = *screen.window.Add<XVorlane>({0, 0, 0, 0}, 0);

    for (auto _ : state) {
        source.Reset();  // or the file would not be read again
        if (!source.LoadSample(path, sample)) state.SkipWithError("The take cannot be read");
        view.SetSample(sample, source);
        view.Redraw();
        test::HandleEvents();
    }
}
BENCHMARK(ShowSample)->Name("Ui/ShowSample")->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace vorlane
