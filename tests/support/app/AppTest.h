#pragma once

#include <memory>

#include <gmock/gmock.h>

#include "app/Devices.h"
#include "app/Globals.h"
#include "support/TempDir.h"
#include "support/audio/FakeAudioSystem.h"
#include "support/audio/FakeMidiSystem.h"
#include "support/audio/FakePluginSystem.h"
#include "support/project/TestProject.h"
#include "support/toolkit/ToolkitTest.h"
#include "toolkit/XApp.h"

namespace vorlane::test {

/// A machine that Vorlane has never run on: a home of its own, a desktop, fake devices, and shared objects that are
/// still empty.
class FreshMachineTest : public testing::Test {
protected:
    BackEnds GetBackEnds() const { return {audio, midi, plugins, {}}; }
    /// Gives `project` the fake devices, unless it names a driver, and writes its file.
    void SaveProject();

    /// Points HOME at itself.
    struct Home : TempDir {
        Home();
    } home;
    TestDesktop desktop;
    std::shared_ptr<FakeAudioSystem> audio = std::make_shared<FakeAudioSystem>();
    std::shared_ptr<FakeMidiSystem> midi = std::make_shared<FakeMidiSystem>();
    std::shared_ptr<FakePluginSystem> plugins = std::make_shared<FakePluginSystem>();
    /// For the test to fill. It is not the open project, but the one that is opened.
    TestProject project;
    Globals globals;
};

/// All that a task window or a view finds when the main window opens it. `parent` stands for the main window, and
/// notes the messages sent to it.
///
///     project.Map({60, 64}, {127});
///     project.RecordTones(project.Program(), 44100);
///     OpenProject();
///     WStats stats;
///     desktop.WhenModal([](XWindow& window) { ... });
///     stats.ShowModal(parent.GetHandle());
class AppTest : public FreshMachineTest {
protected:
    AppTest();

    /// Makes `project` the open one, `g_vlp`, and opens its devices: the driver runs, with the bus stopped.
    /// To use other devices, replace `audio` or `midi` before the first call, which also lists them.
    void OpenProject();

    struct App : XApp {
        App();
        void OnStart() override {}
    } app;
    RecordingWindow parent{900, 640};
};

}  // namespace vorlane::test
