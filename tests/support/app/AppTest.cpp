/*
 * Prepares what tests of the application start from: a temporary HOME, a saved project that names
 * the fake devices, and the shared objects set up. OpenProject saves the project first, because
 * `g_vlp` loads it from its file, and then opens audio, MIDI and plugin.
 */
#include "support/app/AppTest.h"

#include <cstdlib>

#include "app/Palette.h"
#include "audio/AudioDevCore.h"

namespace vorlane::test {

FreshMachineTest::Home::Home() {
    // `home` is declared before the other members, so they are already constructed with this HOME.
    setenv("HOME", GetPath().c_str(), 1);
}

void FreshMachineTest::SaveProject() {
    ProjectSettings& settings = project.settings;
    if (settings.audio.driver.empty()) {
        settings.audio.driver = AudioDevCore::kName;
        settings.audio.inputDevice = FakeAudioSystem::kDeviceName;
        settings.audio.outputDevice = FakeAudioSystem::kDeviceName;
        settings.midi.input = FakeMidiSystem::kSource;
        settings.midi.output = FakeMidiSystem::kDestination;
    }
    ASSERT_TRUE(project.Save()) << project.GetError();
}

AppTest::App::App() {
    RegisterControlColors(*this);
}

AppTest::AppTest() {
    EXPECT_TRUE(g_memory->SetSize(MemoPool::kDefaultSize));
    g_prefs->LoadPreferences(CMyPrefs::kName);
    parent.Show();
}

void AppTest::OpenProject() {
    // Devices are listed once; later calls keep the drivers already on the bus.
    if (g_bus->DriverCount() == 0) {
        ASSERT_TRUE(InitDevices(GetBackEnds()));
    }
    SaveProject();
    ASSERT_TRUE(g_vlp->Load(project.GetFullPath())) << g_vlp->GetError();
    g_vlp->UpdateKeyRange();
    g_vlp->UpdateVelRange();
    EXPECT_TRUE(OpenProjectAudio());
    EXPECT_TRUE(OpenProjectMidi());
    EXPECT_TRUE(OpenProjectPlugin());
}

}  // namespace vorlane::test
