/*
 * Refuses to start without a display, then builds the application on its audio, MIDI, plugin and
 * window back ends and hands control to Init. When Init returns, the preferences are handled first
 * and the project is saved last, so the exit code can tell whether that save worked.
 */
#include <cstdio>
#include <cstdlib>

#include "app/CMainApp.h"
#include "app/Globals.h"
#include "platform/lv2/Lv2System.h"
#include "platform/qt/QtFloatingWindow.h"
#include "platform/qt/QtWindowSystem.h"
#include "platform/rtaudio/RtAudioSystem.h"
#include "platform/rtmidi/RtMidiSystem.h"

int main() {
    using namespace vorlane;

    if (!platform::QtWindowSystem::HasDisplay()) {
        std::fputs("Vorlane needs a graphical desktop, but neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return EXIT_FAILURE;
    }
    platform::QtWindowSystem desktop;

    // Static, because quitting ends the process without returning here.
    static CMainApp g_App({.audio = platform::MakeRtAudioSystem(),
                           .midi = platform::MakeRtMidiSystem(),
                           .plugins = platform::MakeLv2System(),
                           .makePluginWindow = platform::MakeQtFloatingWindow});
    static const Globals globals;
    g_App.Init();

    // The desktop session has ended, and nobody is left to ask.
    ProjectSetPrefs();
    // With no programs Save is not called at all, and the exit counts as a success.
    return g_vlp->ProgramCount() == 0 || g_vlp->Save() ? EXIT_SUCCESS : EXIT_FAILURE;
}
