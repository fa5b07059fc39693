#include <cstdlib>

#include <gmock/gmock.h>

#include "support/TempDir.h"

/// Every test process gets a home of its own, and sees nothing of the user's desktop or sound servers.
int main(int argc, char** argv) {
    const vorlane::test::TempDir home;
    setenv("HOME", home.GetPath().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.GetPath().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("JACK_DEFAULT_SERVER", "vorlane-test-none", 1);
    setenv("JACK_NO_START_SERVER", "1", 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                             "QT_QPA_PLATFORMTHEME", "PULSE_SERVER"}) {
        unsetenv(name);
    }

    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
