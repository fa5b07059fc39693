/*
 * Opens a project, changes its settings and opens it again, to check which of the plugin and the
 * MIDI ports are open afterwards.
 */
#include "app/Devices.h"
#include "support/app/AppTest.h"

namespace vorlane::test {
namespace {

class DevicesTest : public AppTest {};

TEST_F(DevicesTest, APluginTakesThePlaceOfTheMidiOutputUntilAProjectHasNone) {
    project.settings.midi.plugin = FakePluginSystem::kSine;
    OpenProject();
    EXPECT_TRUE(audio->IsRunning());
    EXPECT_TRUE(g_plug->IsOpen());
    // A plugin replaces the output only; the MIDI input stays open beside it.
    EXPECT_TRUE(midi->IsSourceOpen());
    EXPECT_FALSE(midi->IsDestinationOpen());

    project.settings.midi.plugin.clear();
    OpenProject();
    EXPECT_FALSE(g_plug->IsOpen());
    EXPECT_TRUE(midi->IsDestinationOpen());
}

TEST_F(DevicesTest, APortThatCameAfterTheListingOpensWithTheNextProject) {
    // Opened once before the port exists, so that a list of ports made now lacks it.
    OpenProject();
    midi->PlugIn("Late Keyboard");
    project.settings.midi.input = "Late Keyboard";
    OpenProject();
    EXPECT_TRUE(midi->IsSourceOpen("Late Keyboard"));
    EXPECT_TRUE(midi->IsDestinationOpen());
}

}  // namespace
}  // namespace vorlane::test
