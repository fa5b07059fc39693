/*
 * Holds a menu as a list of entries and copies it, submenus included, into plain platform items on
 * request. A submenu shares its parent's changed_ callback, so a change at any depth reports to
 * the same place.
 */
#include "toolkit/StdMenu.h"

#include "util/Text.h"

namespace vorlane {

using platform::MenuItem;

StdMenu* StdMenu::AddMenu(std::string_view name) {
    StdMenu* const menu = submenus_.emplace_back(std::make_unique<StdMenu>(changed_)).get();
    Append({.item = {.kind = MenuItem::Kind::kSubmenu, .text = DisplayText(name)}, .submenu = menu});
    return menu;
}

void StdMenu::AddMenuItem(std::string_view text, int command) {
    Append({.item = {.text = DisplayText(text), .command = command}});
}

void StdMenu::AddMenuSeparator() {
    Append({.item = {.kind = MenuItem::Kind::kSeparator}});
}

void StdMenu::Append(Entry entry) {
    entries_.push_back(std::move(entry));
    changed_();
}

void StdMenu::DeleteAllItems() {
    // The submenus themselves stay in submenus_, so pointers that AddMenu returned remain valid.
    entries_.clear();
    changed_();
}

std::vector<MenuItem> StdMenu::GetItems() const {
    std::vector<MenuItem> items;
    for (const auto& [item, submenu] : entries_) {
        items.push_back(item);
        if (submenu) items.back().items = submenu->GetItems();
    }
    return items;
}

}  // namespace vorlane
