/*
 * Plays LV2 plugins through AudioHost, from MIDI in to rendered audio and the editor window, and
 * checks PacketRing on its own. The first test renders a probe whose output is a status byte, so a
 * sample tells which message has arrived. The editor tests share a fixture with a virtual display,
 * a host and a Qt desktop. Their bodies run on the thread of the Qt application, so a wait for the
 * editor goes through RunUntil(), which also processes events.
 */
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <numeric>
#include <optional>

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "audio/AudioHost.h"
#include "platform/PacketRing.h"
#include "platform/lv2/Lv2System.h"
#include "platform/qt/QtFloatingWindow.h"
#include "platform/qt/QtWindowSystem.h"
#include "support/WaitUntil.h"
#include "support/audio/Render.h"
#include "support/x11/VirtualDisplay.h"

namespace vorlane::platform {
namespace {

using test::Render;

TEST(Lv2, ServesTheWorkerAndKeepsTheStateAcrossAChangeOfRate) {
    setenv("LV2_PATH", PROBE_LV2_PATH, 1);
    AudioHost host;
    const bool found = host.Init(MakeLv2System(), 48000);
    unsetenv("LV2_PATH");
    ASSERT_TRUE(found);
    EXPECT_EQ(host.GetName(0), "Demanding");
    EXPECT_FALSE(host.Open(0));

    ASSERT_TRUE(host.Open("Probe"));
    const auto level = [&] { return Render(host, 16).back(); };
    // The plugin itself starts at 0, so a 7 can only have come through its restore function.
    EXPECT_EQ(level(), 7) << "its default state";
    host.OnMidiNote(2, 60, 100);
    // 0x92 is a note-on (0x90) on channel 2. The answer of the worker may take a while, so each
    // poll renders another block.
    EXPECT_TRUE(test::WaitUntil([&] { return level() == 0x92; }));
    host.OnMidiNote(2, 60, 0);
    EXPECT_TRUE(test::WaitUntil([&] { return level() == 0x82; }));
    // LV2 passes the rate at instantiation, so a new instance has to take over the state. The
    // value is expected at once, without a wait.
    host.SetSampleRate(96000);
    EXPECT_EQ(level(), 0x82);
}

TEST(Lv2, PacketsCrossTheEndOfTheRingWhole) {
    PacketRing ring(50);
    std::vector<char> packet(43);
    std::iota(packet.begin(), packet.end(), 1);
    EXPECT_FALSE(ring.Push(0, packet.data(), 43));
    // A ring of 50 refuses 43 bytes but takes 42. Draining after each push moves the start along,
    // so packets meet the end of the ring at different places.
    for (std::uint32_t size = 0; size < 43; ++size) {
        ASSERT_TRUE(ring.Push(size, packet.data(), size));
        std::vector<std::vector<char>> taken;
        ring.Drain([&](std::uint32_t tag, const void* data, std::uint32_t bytes) {
            EXPECT_EQ(tag, size);
            taken.emplace_back(static_cast<const char*>(data), static_cast<const char*>(data) + bytes);
        });
        EXPECT_THAT(taken, testing::ElementsAre(std::vector(packet.begin(), packet.begin() + size)));
    }
}

class Lv2Editor : public testing::Test {
protected:
    void SetUp() override {
        setenv("DISPLAY", display.GetName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Qt reads both variables when the application is created, so this has to come after them.
        desktop.emplace();
        ASSERT_TRUE(host.Init(MakeLv2System(), 48000, MakeQtFloatingWindow));
    }

    void Show() {
        // RTLD_NOLOAD finds a library only if it is already loaded, so the dlopen() has to follow
        // this call.
        host.Show();
        // The OpenGL driver leaks a little each time that it is unloaded, where no suppression can name it any more.
        dlopen("libgallium_dri.so", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }

    template <class Condition>
    static bool RunUntil(Condition condition) {
        return test::WaitUntil([&] {
            QCoreApplication::processEvents();
            return condition();
        });
    }
    bool ShowsWindows(std::size_t count) {
        return RunUntil([&] { return display.GetWindows().size() == count; });
    }
    double Loudness() {
        host.OnMidiNote(0, 48, 100);
        const double rms = test::Rms(Render(host, 8192));
        host.OnMidiNote(0, 48, 0);
        // Renders the released note away, so that its tail does not count in the next measurement.
        Render(host, 8192);
        return rms;
    }

    // Members are destroyed in reverse order: the desktop first, then the host, and last the
    // display that both draw on.
    test::VirtualDisplay display;
    AudioHost host;
    std::optional<QtWindowSystem> desktop;
};

TEST_F(Lv2Editor, OpensInAWindowOfItsSizeAndClosesInEveryWay) {
    ASSERT_TRUE(host.Open("MDA Piano"));
    Show();
    EXPECT_TRUE(QGuiApplication::topLevelWindows().empty()) << "it has no editor";

    const std::vector<std::function<void()>> ways{[] { QGuiApplication::topLevelWindows().first()->close(); },
                                                  [&] { host.Hide(); }, [&] { host.Close(); }};
    for (const auto& close : ways) {
        ASSERT_TRUE(host.Open("Nekobi"));
        Show();
        // A second call must not open a second window.
        Show();
        ASSERT_TRUE(ShowsWindows(1));
        EXPECT_TRUE(RunUntil([&] { return display.WaitForWindow("Nekobi").width > 600; }));
        close();
        EXPECT_TRUE(ShowsWindows(0));
    }

    ASSERT_TRUE(host.Open("Nekobi"));
    Show();
    desktop.reset();
    // Without the desktop there are no Qt events to process, so a plain wait is enough.
    EXPECT_TRUE(test::WaitUntil([&] { return display.GetWindows().empty(); }));
}

TEST_F(Lv2Editor, AKnobChangesTheSoundForGood) {
    ASSERT_TRUE(host.Open("Nekobi"));
    const double loud = Loudness();
    Show();
    ASSERT_TRUE(ShowsWindows(1));
    const test::DisplayWindow window = display.WaitForWindow("Nekobi");

    constexpr int kVolumeX = 568;
    constexpr int kVolumeY = 67;
    display.Drag(window, kVolumeX, kVolumeY, kVolumeX, kVolumeY + 200);
    // A quarter of the RMS is about 12 dB less.
    EXPECT_TRUE(RunUntil([&] { return Loudness() < loud / 4; }));

    host.SetSampleRate(44100);
    EXPECT_LT(Loudness(), loud / 4);
    EXPECT_TRUE(ShowsWindows(1));
}

}  // namespace
}  // namespace vorlane::platform
