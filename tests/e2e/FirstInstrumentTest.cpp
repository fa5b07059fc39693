// From New Project to a SoundFont that another sampler plays, with a plug-in as the instrument.

#include <cmath>

#include <gmock/gmock.h>

#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/e2e/Musician.h"
#include "support/export/PlaySoundFont.h"
#include "support/export/TestExport.h"

namespace vorlane::test {
namespace {

using Menu = Musician::Menu;
using Tool = Musician::Tool;

constexpr int kOctaves = 11;
constexpr int kSoundFontTab = 84;
constexpr int kAboutItem = 0;
constexpr int kRenameItem = 1;
constexpr int kStatisticsItem = 2;
constexpr int kTakes = 6;
constexpr double kToleranceCents = 15;
/// The piano's loudest notes go past full scale; the README has the same step.
constexpr int kGainDecibels = -6;
constexpr double kFullScale = 32767.0 / 32768;

/// What the program sends to its left output for two seconds, in which `act` is done.
template <typename Act>
Signal Listen(Act act) {
    const TempDir folder;
    Process listener({"jack_rec", "-f", folder / "heard.wav", "-d", "2", "-b", "16", "Vorlane:out_1"});
    act();
    EXPECT_TRUE(WaitUntil([&] { return !listener.IsRunning(); })) << listener.GetOutput();
    const std::string file = ReadFile(folder / "heard.wav");
    Signal heard = DecodeSamples(file.substr(std::min(file.find("data") + 8, file.size())), 16);
    heard.erase(heard.begin(), std::ranges::find_if(heard, [](float sample) { return std::abs(sample) > 0.01f; }));
    return heard;
}

/// Everything in a project, as bytes. The file's own would not do: the first load adds numbered patch names.
std::string Contents(const std::string& path) {
    const TempDir folder;
    const auto project = Musician::ReadProject(path);
    EXPECT_TRUE(project && project->Save(folder / "Piano.vlp"));
    return ReadFile(folder / "Piano.vlp");
}

/// Opens the windows that making an instrument does not need, and leaves each without a change.
void LookAround(Musician& musician) {
    const auto look = [&](const std::string& name, const DisplayWindow& window) {
        musician.Screenshot(name, window);
        musician.Close(window);
    };
    look("statistics", musician.Open(Menu::kProgram, kStatisticsItem));
    look("program-name", musician.Open(Menu::kProgram, kRenameItem));
    musician.Display().Click(musician.Main(), 70, 293);  // the patch, in the PROGRAM frame
    look("patch-list", musician.AwaitDialog());
    look("about", musician.Open(Menu::kVorlane, kAboutItem));
}

TEST(FirstInstrument, APlugInIsSampledLoopedPlayedAndExported) {
    JackServer jack;
    ASSERT_TRUE(jack.IsRunning()) << jack.GetOutput();
    Musician musician("first-instrument");
    const VirtualDisplay& display = musician.Display();
    const std::string path = musician / "Piano.vlp";

    musician.Start();
    const DisplayWindow settings = musician.NewProject(path);
    musician.ChooseMidiOutput(settings, {"End", "Up"});
    musician.SetMapping(settings, {.lowKey = 48, .highKey = 72, .notePattern = kOctaves, .velocities = 2});
    musician.Screenshot("settings", settings);
    musician.CloseSettings(settings);
    ASSERT_FALSE(HasFailure()) << musician.Program().GetOutput();

    const DisplayWindow recorder = musician.Open(Tool::kRecord);
    musician.LimitTakes(recorder, 2);
    musician.SetGain(recorder, kGainDecibels);
    musician.StartRecording(recorder);
    for (int take = 1; take <= kTakes; ++take) {
        ASSERT_TRUE(WaitUntil([&] { return Musician::CountTakes(path) >= take; })) << musician.Program().GetOutput();
        if (take == kTakes / 2) musician.Screenshot("recording", recorder);
    }
    display.WaitUntilGone(recorder);  // It closes itself after the last take.
    for (const std::string& take : ListFiles(musician / "Piano_samples")) {
        EXPECT_LT(Peak(Musician::ReadTake(musician / ("Piano_samples/" + take))), kFullScale) << take << " has clipped";
    }

    musician.LoopAll(musician.Open(Tool::kAutoLoop));

    // The leftmost key is the lowest note. It is silent until the program has loaded.
    const DisplayWindow player = musician.Open(Tool::kPlayer);
    Signal heard;
    ASSERT_TRUE(WaitUntil([&] {
        display.MoveMouse(player, 8, 248);
        heard = Listen([&] { display.Xdotool({"mousedown", "1"}); });
        display.Xdotool({"mouseup", "1"});
        return std::ssize(heard) > jack.GetRate() / 2;
    }));
    EXPECT_NEAR(Cents(Pitch(std::span(heard).subspan(jack.GetRate() / 10), jack.GetRate()), KeyFrequency(48)), 0,
                kToleranceCents);
    musician.Screenshot("player", player);
    musician.Close(player);

    const DisplayWindow exporter = musician.Open(Tool::kConvert);
    musician.Screenshot("convert", exporter);
    musician.Convert(exporter, kSoundFontTab);
    musician.Quit();

    const std::vector<SoundFontNote> notes{{0, 48, 127}, {0, 55, 40}, {0, 60, 40}, {0, 72, 127}};
    const std::string soundFont = musician / "Vorlane_folder/Piano.sf2";
    const std::vector<Signal> sounds = PlaySoundFont(soundFont, notes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double pitch = Pitch(Channel(sounds[i], 0), kSoundFontRate);
        EXPECT_NEAR(Cents(pitch, KeyFrequency(notes[i].key)), 0, kToleranceCents) << "key " << notes[i].key;
    }

    // Convert opens only for a program whose takes were all found again.
    const std::string saved = Contents(path);
    musician.Start();
    musician.OpenProject(path);
    musician.Close(musician.Open(Tool::kConvert));
    display.Click(musician.Main(), 400, 130);
    musician.Screenshot("main", musician.Main());
    LookAround(musician);
    musician.Quit();
    EXPECT_TRUE(Contents(path) == saved) << "opening and saving has changed the project";

    const auto project = Musician::ReadProject(path);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->settings.midi.plugin, "MDA Piano");
    EXPECT_EQ(ListFiles(musician / "Piano_samples").size(), kTakes);
    EXPECT_THAT(project->Keys(), testing::ElementsAre(48, 60, 72));
    for (const auto [key, velocity] : project->Cells()) {
        EXPECT_TRUE(project->GetProgram(0)->GetSample(key, velocity).IsLooped()) << key << " at " << velocity;
    }
}

}  // namespace
}  // namespace vorlane::test
