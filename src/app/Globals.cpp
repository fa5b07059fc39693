#include "app/Globals.h"

namespace vorlane {

Globals::Globals() {
    g_vlp.emplace();
    g_prefs.emplace();
    g_memory.emplace();
    g_bus.emplace();
    g_plug.emplace();
    g_mbus.emplace();
}

Globals::~Globals() {
    g_bus->Stop();  // the plug-in and the MIDI bus go first, and the audio thread may be using them
    g_mbus.reset();
    g_plug.reset();
    g_bus.reset();
    g_memory.reset();
    g_prefs.reset();
    g_vlp.reset();
}

}  // namespace vorlane
