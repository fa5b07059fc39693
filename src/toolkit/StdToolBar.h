#pragma once

#include <string_view>
#include <vector>

#include "platform/Window.h"

namespace vorlane {

class XWindow;

/// A window's row of picture buttons (XWindow::CreateToolBar). A click reaches the window's OnCommand. The toolbar
/// lies above the content and takes none of its room. UI thread only.
class StdToolBar {
public:
    explicit StdToolBar(XWindow& window) : window_(window) {}

    /// `picture` is a name as for XPic.
    void AddItem(std::string_view label, std::string_view picture, int command);
    void AddSeparator();
    /// Puts the entries on the screen. The window does so after OnCreate.
    void Show();

    void EnableButton(int command, bool enabled = true);
    void DisableButton(int command) { EnableButton(command, false); }

    const std::vector<platform::ToolBarItem>& GetItems() const { return items_; }

private:
    XWindow& window_;
    std::vector<platform::ToolBarItem> items_;
};

}  // namespace vorlane
