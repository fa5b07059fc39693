#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XWindow.h"

/// What a user does to a window that shows on a TestDesktop. Everything goes through the back end as its own kind of
/// event, and has been handled when the function returns. Points are relative to the window's or control's top left.
namespace vorlane::test {

/// Handles the events, window messages and posted redraws that are waiting.
void HandleEvents();
/// Handles events until the condition holds; false when it never does.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition);

/// The first control, depth first, that is of this class and passes the test; null when there is none.
template <class Control = XControl>
Control* FindControlIf(const XContainer& container, const std::function<bool(const XControl&)>& test) {
    for (const auto& control : container.GetControls()) {
        auto* found = test(*control) ? dynamic_cast<Control*>(control.get()) : nullptr;
        if (!found) found = FindControlIf<Control>(*control, test);
        if (found) return found;
    }
    return nullptr;
}

template <class Control = XControl>
Control* FindControl(const XContainer& container, int command) {
    return FindControlIf<Control>(container, [&](const XControl& control) { return control.GetCommand() == command; });
}

inline XControl* FindLabeled(const XContainer& container, std::string_view label) {
    return FindControlIf(container, [&](const XControl& control) { return control.GetLabel() == label; });
}

void PressMouse(XContainer& target, int x, int y, int button = kButtonLeft, int modifiers = 0);
/// With the button that is being held, if any.
void MoveMouse(XContainer& target, int x, int y, int modifiers = 0);
void ReleaseMouse(XContainer& target, int x, int y);
void Click(XContainer& target, int x, int y, int button = kButtonLeft, int modifiers = 0);
/// In the middle.
void Click(XControl& control);
void DragMouse(XContainer& target, XPoint from, XPoint to, int modifiers = 0);

/// An XKey or a Unicode character. kModifierControl and kModifierCommand both mean Ctrl.
void PressKey(XWindow& window, int key, int modifiers = 0);
void Type(XWindow& window, std::string_view text);

/// Drags files in from another program and along the path. Returns whether a drop at its end would be taken.
bool DragFiles(XContainer& target, const std::vector<std::string>& files, const std::vector<XPoint>& path);
/// Takes such a drag out of the window again.
void DragFilesAway(XWindow& window);
/// Drags the files to the point and lets go.
void DropFiles(XContainer& target, const std::vector<std::string>& files, int x, int y);

/// `path` is the texts from the menu bar down: "File/Recent Project/Piano.vlp".
void ChooseMenuItem(XWindow& window, std::string_view path);
/// The items of the menu at that path, a separator as "-". The empty path is the menu bar.
std::vector<std::string> GetMenuItems(XWindow& window, std::string_view path);
/// Does nothing when the button is disabled.
/// Several clicks come as they do while the program is busy: before it has handled the first.
void ClickToolBar(XWindow& window, std::string_view label, int clicks = 1);
bool IsToolBarButtonEnabled(XWindow& window, std::string_view label);

void ClickCloseBox(XWindow& window);
/// Pulls the window's corner by this much, as far as its limits allow.
void ResizeWindow(XWindow& window, int dx, int dy);
/// The cursor that shows over the window.
XCursor GetCursor(XWindow& window);

}  // namespace vorlane::test
