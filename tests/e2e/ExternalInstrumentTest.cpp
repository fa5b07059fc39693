// Two patches of a synthesiser, played through a MIDI port and heard through an audio device, in every format.

#include <cmath>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>

#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/e2e/Musician.h"
#include "support/export/PlaySoundFont.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;
using Tool = Musician::Tool;

constexpr int kOctaves = 11;
constexpr int kNewProgramItem = 0;
constexpr int kPiano = 0;
// Patches count from 0, both in the project and as rows of the patch list.
constexpr int kOrgan = 16;
// Two keys, 48 and 60, at one velocity, for each of two programs.
constexpr int kTakes = 4;

// One tab of the export window: where to click it, and the files besides the samples that it must
// write. The name also becomes the folder of the result, and the SoundFont is read from there at
// the end. An empty key-switch list leaves the format out of the second round.
struct FormatTab {
    std::string name;
    int x;
    std::vector<std::string> files;
    std::vector<std::string> keySwitchFiles;
};

// The lists are compared whole, so the names must stand in the order in which ListFiles returns
// them.
const FormatTab kFormats[] = {
    {"Soundfont", 84, {"Synth.sf2"}, {}},
    {"Reason", 143, {"Synth.sxt", "Synth1.sxt"}, {}},
    {"VSampler", 200, {"Synth.vsb"}, {}},
    {"SampleTank", 270, {"Synth.sth", "Synth.sti", "Synth.stw", "Synth1.sth", "Synth1.sti", "Synth1.stw"}, {}},
    {"HALion", 332, {"Synth.fxb"}, {"Synth_ks.fxp"}},
    {"EXS24", 380, {"Synth.exs", "Synth1.exs"}, {"Synth_ks.exs"}},
    {"Kontakt", 430, {"Synth.nki", "Synth1.nki"}, {"Synth_ks.nki"}},
    {"Giga", 475, {"Synth.gig"}, {"Synth_ks.gig"}},
    {"Marquent", 525, {"Synth.patch", "Synth.xml", "Synth1.patch", "Synth1.xml"}, {"Synth_ks.patch", "Synth_ks.xml"}},
};

/// For the current program, from the first column of the patch list.
void ChoosePatch(Musician& musician, int patch) {
    const VirtualDisplay& display = musician.Display();
    display.Click(musician.Main(), 70, 293);
    const DisplayWindow list = musician.AwaitDialog();
    display.Click(list, 55, 550);  // General Midi
    // Rows are 14 pixels apart: patch 0 is clicked at y = 85 and patch 16 at y = 309.
    display.Click(list, 60, 85 + 14 * patch);
    musician.Close(list);
}

/// Converts, moves the result to a folder of its own, and returns the files that are not samples.
std::vector<std::string> Convert(Musician& musician, const DisplayWindow& exporter, int tab, const std::string& name) {
    musician.Convert(exporter, tab);
    const std::string folder = musician / name;
    std::error_code error;
    // Moving the folder away keeps the files of one format out of the next result. If there is no
    // folder, the empty list returned makes the caller's comparison fail.
    fs::rename(musician / "Vorlane_folder", folder, error);
    if (error) return {};
    std::vector<std::string> instruments;
    for (const std::string& file : ListFiles(folder)) {
        if (file.ends_with(".wav")) {
            // Samples are left out of the returned list, but a silent one fails here.
            EXPECT_GT(Peak(WaveFile(folder + '/' + file).samples), 0.05) << name << ": " << file;
        } else {
            instruments.push_back(file);
        }
    }
    return instruments;
}

TEST(ExternalInstrument, TwoPatchesAreSampledInOneRunAndExportedInEveryFormat) {
    JackServer jack;
    ASSERT_TRUE(jack.IsRunning()) << jack.GetOutput();
    FluidSynth synth(jack);
    ASSERT_TRUE(synth.IsRunning()) << synth.GetOutput();
    Musician musician("external-instrument");
    const VirtualDisplay& display = musician.Display();
    const std::string path = musician / "Synth.vlp";

    musician.Start();
    const DisplayWindow settings = musician.NewProject(path);
    // Devices are picked by keyboard position; the names found in the saved project below show
    // whether the right ones were hit.
    musician.Choose(settings, 100, 94, {"End"});  // Recording Device
    musician.ChooseMidiOutput(settings, {"Home", "Down"});
    musician.SetMapping(settings, {.lowKey = 48, .highKey = 60, .notePattern = kOctaves, .velocities = 1});
    musician.Screenshot("settings", settings);
    musician.CloseSettings(settings);

    ChoosePatch(musician, kPiano);
    const DisplayWindow naming = musician.Open(Musician::Menu::kProgram, kNewProgramItem);
    display.Click(naming, 265, 82);  // Ok
    display.WaitUntilGone(naming);
    // The new program is now the current one, so this patch goes to it and the first keeps the
    // piano.
    ChoosePatch(musician, kOrgan);
    display.Click(musician.Main(), 165, 88);  // the first program's tab

    const DisplayWindow recorder = musician.Open(Tool::kRecord);
    musician.LimitTakes(recorder, 1);
    display.Click(recorder, 200, 249);  // all programs
    musician.StartRecording(recorder);
    // Waiting for one take after another gives each its own time limit instead of one for the
    // whole run.
    for (int take = 1; take <= kTakes; ++take) {
        ASSERT_TRUE(WaitUntil([&] { return Musician::CountTakes(path) >= take; })) << musician.Program().GetOutput();
    }
    display.WaitUntilGone(recorder);

    // This copy is also used at the end, to find the sample names of both programs.
    const auto project = Musician::ReadProject(path);
    EXPECT_EQ(project->settings.audio.inputDevice, FluidSynth::kDeviceName);
    EXPECT_EQ(project->settings.midi.output, FluidSynth::kMidiDestination);
    EXPECT_EQ(project->GetProgram(0)->GetMidiProgram(0), kPiano);
    EXPECT_EQ(project->GetProgram(1)->GetMidiProgram(0), kOrgan);

    for (const FormatTab& format : kFormats) {
        const auto files = Convert(musician, musician.Open(Tool::kConvertAll), format.x, format.name);
        ASSERT_EQ(files, format.files);
    }

    // The project keeps the key-switch instrument, so it is put together once.
    DisplayWindow exporter = musician.Open(Tool::kConvertAll);
    // Drags the two program rows into the key-switch instrument. The program count read after Quit
    // confirms that both arrived.
    for (const int rowY : {48, 65}) display.Drag(exporter, 120, rowY, 400, 120);
    musician.Screenshot("key-switch", exporter);
    for (const FormatTab& format : kFormats) {
        if (format.keySwitchFiles.empty()) continue;
        if (!exporter) exporter = musician.Open(Tool::kConvertAll);
        // Hands over the open window and leaves the variable empty, so the next round opens a new
        // one. The first round uses the window in which the programs were dragged.
        const auto files = Convert(musician, std::exchange(exporter, {}), format.x, format.name + "-key-switch");
        ASSERT_EQ(files, format.keySwitchFiles);
    }
    musician.Quit();
    EXPECT_EQ(Musician::ReadProject(path)->GetInstrument().ProgramCount(), 2);

    // Each program is in tune and of its own patch: the piano dies away, and the organ does not.
    const std::vector<SoundFontNote> notes{{0, 48, 127}, {0, 60, 127}, {1, 48, 127}, {1, 60, 127}};
    const std::vector<Signal> sounds = PlaySoundFont(musician / "Soundfont/Synth.sf2", notes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const auto [program, key, velocity] = notes[i];
        const double cents = Cents(Pitch(Channel(sounds[i], 0), kSoundFontRate), KeyFrequency(key));
        // The remainder folds the error to the nearest octave: 1190 cents count as -10, and a
        // whole octave as 0.
        EXPECT_NEAR(std::remainder(cents, 1200), 0, 20) << program << ", " << key;  // an organ has a sub-octave

        const std::string name = project->GetProgram(program)->SampleName(key, velocity);
        const Signal take = Musician::ReadTake(musician / ("Synth_samples/" + name + ".wav"));
        const std::size_t quarter = take.size() / 4;
        // Compares the level of the last quarter of the take with that of the first.
        const double sustain = Rms(std::span(take).last(quarter)) / Rms(std::span(take).first(quarter));
        // Both sides are true or false, so this fails for an organ that dies away as well as for a
        // piano that does not.
        EXPECT_EQ(sustain > 0.7, program == 1) << name << " keeps " << sustain << " of its level";
    }
}

}  // namespace
}  // namespace vorlane::test
