#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Window.h"

namespace vorlane {

/// A window's menu bar (XWindow::CreateMenuBar), or one of the menus in it. A chosen item reaches the window's
/// OnCommand. Menus can be changed at any time. UI thread only.
class StdMenu {
public:
    /// `changed` is called after every change to this menu or to one below it.
    explicit StdMenu(std::function<void()> changed) : changed_(std::move(changed)) {}

    /// Appends a menu to the bar, or a submenu to a menu. It lives as long as this one.
    StdMenu* AddMenu(std::string_view name);
    void AddMenuItem(std::string_view text, int command);
    void AddMenuSeparator();
    void DeleteAllItems();

    std::vector<platform::MenuItem> GetItems() const;

private:
    struct Entry {
        platform::MenuItem item;
        const StdMenu* submenu = nullptr;
    };

    void Append(Entry entry);

    std::function<void()> changed_;
    std::vector<Entry> entries_;
    std::vector<std::unique_ptr<StdMenu>> submenus_;
};

}  // namespace vorlane
