/*
 * Drives the program through a virtual X display: it clicks at fixed pixel offsets within a
 * window, presses keys, and learns of the effect from the list of windows and from their pixels.
 * Start comes first, since it sets the main window that the menu and toolbar steps click on. Steps
 * that open a window return it, and the caller hands it to the steps that work in it. ReadProject,
 * CountTakes and ReadTake look at files alone and need no running program.
 */
#include "support/e2e/Musician.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "fileio/SampLoader.h"
#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/x11/Console.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;

constexpr int kMenuBarY = 9;
constexpr int kToolBarY = 45;
constexpr std::size_t kBytesPerPixel = 3;

}  // namespace

Musician::Musician(const std::string& name) : folder_(VORLANE_E2E_FOLDER "/" + name) {
    // Leftovers of an earlier run could pass for results of this one, and the links below cannot
    // be created where some already exist.
    fs::remove_all(folder_);
    // Only the mda plug-ins, so that the list is the same on every machine.
    fs::create_directories(*this / ".lv2");
    for (const std::string bundle : {"core.lv2", "mda.lv2"}) {
        fs::create_directory_symlink("/usr/lib/lv2/" + bundle, *this / (".lv2/" + bundle));
    }
}

// The main window

void Musician::Start() {
    Start(VORLANE_PROGRAM);
}

void Musician::Start(const std::string& program) {
    std::vector<std::string> environment = display_.GetEnvironment();
    environment.push_back("HOME=" + folder_);
    environment.push_back("LV2_PATH=" + *this / ".lv2");
    program_.emplace(std::vector<std::string>{program}, environment);
    main_ = display_.WaitForWindow("Vorlane");
    WaitUntilDrawn(main_);
}

void Musician::Quit() {
    display_.Focus(main_);
    display_.PressKeys({"ctrl+q"});
    // The assertion returns from Quit on a timeout, so Wait is not reached while the program still
    // runs.
    ASSERT_TRUE(WaitUntil([this] { return !program_->IsRunning(); })) << program_->GetOutput();
    EXPECT_EQ(program_->Wait(), 0) << program_->GetOutput();
}

DisplayWindow Musician::Open(Tool tool) {
    // The main window counts as one, so a second one means that the dialog is there.
    const auto isCovered = [this] { return display_.GetWindows().size() > 1; };
    // A click on a disabled button has no effect, so the outer wait clicks again after five
    // seconds without a window.
    EXPECT_TRUE(WaitUntil([&] {
        display_.Click(main_, static_cast<int>(tool), kToolBarY);
        return WaitUntil(isCovered, std::chrono::seconds(5));
    })) << program_->GetOutput();
    return AwaitDialog();
}

DisplayWindow Musician::Open(Menu menu, int item) {
    // One Down more than the index: item 0 takes one, item 2 takes three.
    Choose(main_, static_cast<int>(menu), kMenuBarY, std::vector<std::string>(item + 1, "Down"));
    return AwaitDialog();
}

DisplayWindow Musician::AwaitDialog() const {
    const DisplayWindow window = display_.WaitForWindowAbove(main_);
    WaitUntilDrawn(window);
    return window;
}

DisplayWindow Musician::NewProject(const std::string& path) {
    display_.EnterPath(Open(Tool::kNew), path);
    const DisplayWindow settings = display_.WaitForWindow("Project settings");
    WaitUntilDrawn(settings);
    return settings;
}

void Musician::OpenProject(const std::string& path) {
    display_.EnterPath(Open(Tool::kOpen), path);
}

// The settings window

void Musician::Choose(const DisplayWindow& window, int x, int y, const std::vector<std::string>& keys) {
    display_.Click(window, x, y);
    const DisplayWindow list = display_.WaitForWindowAbove(window);
    display_.PressKeys(keys);
    display_.PressKeys({"Return"});
    // Without this wait, the next click could land on the list while it still covers the window.
    display_.WaitUntilGone(list);
}

void Musician::ChooseMidiOutput(const DisplayWindow& settings, const std::vector<std::string>& keys) {
    Choose(settings, 300, 194, keys);
}

void Musician::SetMapping(const DisplayWindow& settings, const Mapping& mapping) {
    const auto setFader = [&](int row, int step, int steps) {
        constexpr int kLeft = 435;
        constexpr double kLength = 177;
        // Aims at the middle of a step, so that rounding to whole pixels stays within it. Key 60
        // of 128 lies 60.5 * 177 / 128 = 83.7 pixels along, which puts the click at x 519; row 1
        // is at y 94.
        display_.Click(settings, kLeft + static_cast<int>(std::lround((step + 0.5) * kLength / steps)), 54 + 40 * row);
    };
    setFader(1, mapping.lowKey, 128);
    setFader(2, mapping.highKey, 128);
    setFader(3, mapping.notePattern, 14);
    setFader(5, mapping.velocities - 1, 33);
}

void Musician::CloseSettings(const DisplayWindow& settings) {
    display_.Click(settings, 577, 343);
    display_.WaitUntilGone(settings);
}

// The task windows

void Musician::LimitTakes(const DisplayWindow& recorder, int seconds) {
    constexpr int kPixelsPerSecond = 2;
    // The drag is relative, so the control must still be at its default. Ten seconds less than
    // that is 20 pixels down.
    const int turn = (RecordingSettings().maxSeconds - seconds) * kPixelsPerSecond;
    display_.Drag(recorder, 367, 181, 367, 181 + turn);
}

void Musician::SetGain(const DisplayWindow& recorder, int decibels) {
    constexpr int kPixelsPerDecibel = 4;
    display_.Click(recorder, 88, 20);
    // Up is louder while y grows downwards: 6 dB drags from 74 to 50.
    display_.Drag(recorder, 145, 74, 145, 74 - decibels * kPixelsPerDecibel);
}

void Musician::StartRecording(const DisplayWindow& recorder) {
    display_.Click(recorder, 438, 263);
}

void Musician::LoopAll(const DisplayWindow& looper) {
    // The first button reads Cancel, then Stop, then Close; the last is disabled while the search runs.
    const auto firstButton = [&] { return Pixels(looper, 50, 474, 70, 18); };
    const auto lastButton = [&] { return Pixels(looper, 290, 474, 100, 18); };
    // Both pictures must be taken before the click, because the wait below compares with them.
    const std::string cancel = firstButton();
    const std::string enabled = lastButton();
    display_.Click(looper, 340, 483);
    // Neither test is enough alone: the first button already differs while it reads Stop, and the
    // last one may still look enabled just after the click.
    EXPECT_TRUE(WaitUntil([&] { return firstButton() != cancel && lastButton() == enabled; }));
    Screenshot("auto-loop", looper);
    display_.Click(looper, 85, 483);
    display_.WaitUntilGone(looper);
}

void Musician::Convert(const DisplayWindow& exporter, int formatX) {
    display_.Click(exporter, formatX, 248);
    display_.Click(exporter, 545, 380);
    display_.WaitUntilGone(exporter);
}

void Musician::Close(const DisplayWindow& window) {
    const Console console(display_);
    console.RequestClose(window);
    display_.WaitUntilGone(window);
}

// Looking

std::string Musician::Pixels(const DisplayWindow& window, int x, int y, int width, int height) const {
    // The crop is in screen coordinates, so whatever covers the window is in the picture too. With
    // the window at 100, 50, an area of 70 by 18 at 50, 474 becomes 70x18+150+524 and gives 3780
    // bytes.
    const std::string area = Format("%dx%d%+d%+d", width, height, window.x + x, window.y + y);
    return Run({"import", "-silent", "-window", "root", "-crop", area, "-depth", "8", "rgb:-"},
               display_.GetEnvironment())
        .output;
}

void Musician::WaitUntilDrawn(const DisplayWindow& window) const {
    std::string before;
    EXPECT_TRUE(WaitUntil([&] {
        const std::string now = Pixels(window, 0, window.height - 40, window.width, 40);
        // A picture of one colour still matches itself when shifted by a pixel, and that is a
        // window not yet drawn. The size is checked first, because substr throws when it starts
        // past the end of a shorter string.
        const bool hasColours = now.size() > kBytesPerPixel && !now.starts_with(now.substr(kBytesPerPixel));
        // Two looks in a row must agree. The first is compared with an empty string, so it cannot
        // pass.
        return std::exchange(before, now) == now && hasColours;
    }));
}

void Musician::Screenshot(const std::string& name, const DisplayWindow& window) const {
    WaitUntilDrawn(window);
    display_.SaveScreenshot(*this / (name + ".png"), window);
}

std::unique_ptr<MyProject> Musician::ReadProject(const std::string& path) {
    const TempDir folder;  // Loading renews the backup, which is the program's business.
    const std::string copy = folder / fs::path(path).filename().string();
    WriteFile(copy, ReadFile(path));
    auto project = std::make_unique<MyProject>();
    return project->Load(copy) ? std::move(project) : nullptr;
}

int Musician::CountTakes(const std::string& path) {
    const auto project = ReadProject(path);
    int takes = 0;
    // A project that does not load counts as 0 takes.
    for (int i = 0; project && i < project->ProgramCount(); ++i) takes += project->GetProgram(i)->RecordCount();
    return takes;
}

Signal Musician::ReadTake(const std::string& path) {
    SampleFormat format;
    SampLoader loader;
    if (!loader.Open(path, format)) return {};
    // The size is in frames, so stereo needs twice as many samples.
    Signal samples(static_cast<std::size_t>(format.size) * format.channels);
    EXPECT_EQ(loader.GetSamples(samples, format.size), format.size) << path;
    return samples;
}

}  // namespace vorlane::test
