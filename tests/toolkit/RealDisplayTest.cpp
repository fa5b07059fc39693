#include <gmock/gmock.h>

#include "platform/Canvas.h"
#include "platform/Folders.h"
#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/x11/VirtualDisplay.h"

namespace vorlane::test {
namespace {

/// The demo program under an X server, worked from outside.
class RealDisplay : public testing::Test {
protected:
    void ExpectSaid(const std::string& lines) {
        EXPECT_TRUE(WaitUntil([&] { return demo.GetOutput().find(lines + '\n') != std::string::npos; }))
            << "missing \"" << lines << "\" in:\n"
            << demo.GetOutput();
    }

    /// Clicks to open a menu, and picks the item that lies this many steps down.
    void Choose(int x, int y, int steps) {
        display.Click(window, x, y);
        const DisplayWindow menu = display.WaitForWindowAbove(window);
        display.PressKeys(std::vector<std::string>(steps, "Down"));
        display.PressKeys({"Return"});
        display.WaitUntilGone(menu);
    }

    VirtualDisplay display;
    Process demo{{platform::ProgramFolder() + "/toolkit_demo"}, display.GetEnvironment()};
    DisplayWindow window = display.WaitForWindow("Toolkit demo");
    static constexpr platform::Point kFileMenu{85, 10};
};

TEST_F(RealDisplay, TakesClicksKeysAndMenuChoicesAndQuits) {
    display.Click(window, window.width - 50, window.height - 20);
    ExpectSaid("command 4 0");

    display.Focus(window);
    display.PressKeys({"a", "ctrl+v", "shift+Tab"});
    ExpectSaid("key 97 0\nkey 118 6\nkey 1800692066 1");

    Choose(kFileMenu.x, kFileMenu.y, 1);
    ExpectSaid("command 2 0");
    Choose(50, window.height - 22, 2);
    ExpectSaid("command 5 2");

    // The release of the click on the drop-down list went to its menu, which must not cost the next click.
    display.Click(window, window.width - 50, window.height - 20);
    ExpectSaid("command 5 2\ncommand 4 0");

    display.PressKeys({"ctrl+q"});
    ExpectSaid("close\nexit");
    EXPECT_EQ(demo.Wait(), 0) << demo.GetOutput();
}

TEST_F(RealDisplay, SaveDialogAsksAboutTheFileThatWillBeWritten) {
    const TempDir folder;
    WriteFile(folder / "Piano.vlp", "hours of work");

    Choose(kFileMenu.x, kFileMenu.y, 2);
    const DisplayWindow dialog = display.WaitForWindow("Save project to...");
    display.EnterPath(dialog, folder / "Piano");

    const DisplayWindow alert = display.WaitForWindowAbove(window);
    display.Click(alert, alert.width - 50, alert.height - 20);
    ExpectSaid("save " + folder / "Piano.vlp");
}

}  // namespace
}  // namespace vorlane::test
