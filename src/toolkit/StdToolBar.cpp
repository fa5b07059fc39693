/*
 * Collects toolbar entries in items_ and hands them to the native window as a whole in Show.
 * Entries can be added and enabled before there is a native window, because items_ keeps their
 * state until then.
 */
#include "toolkit/StdToolBar.h"

#include <string>

#include "toolkit/XWindow.h"

namespace vorlane {
namespace {

constexpr std::string_view kIdentifier = "com.zel.toolbar";

/// Entries are lettered, and numbered once the letters run out.
std::string ItemIdentifier(std::size_t index) {
    // Index 25 ends in ".z" and index 26 in ".26". Separators use up an index too: a button after
    // one button and a separator gets ".c".
    const bool lettered = index <= 'z' - 'a';
    return std::string(kIdentifier) + '.' +
           (lettered ? std::string(1, static_cast<char>('a' + index)) : std::to_string(index));
}

}  // namespace

void StdToolBar::AddItem(std::string_view label, std::string_view picture, int command) {
    items_.push_back({.identifier = ItemIdentifier(items_.size()),
                      .label = std::string(label),
                      .picturePath = XPic::GetPath(picture),
                      .command = command});
}

void StdToolBar::AddSeparator() {
    items_.push_back({.separator = true});
}

void StdToolBar::Show() {
    if (platform::Window* const native = window_.GetNativeWindow()) native->SetToolBar(kIdentifier, items_);
}

void StdToolBar::EnableButton(int command, bool enabled) {
    // Commands need not be unique, so the loop goes on after a match.
    for (platform::ToolBarItem& item : items_) {
        if (item.command == command) item.enabled = enabled;
    }
    if (platform::Window* const native = window_.GetNativeWindow()) native->EnableToolBarButton(command, enabled);
}

}  // namespace vorlane
