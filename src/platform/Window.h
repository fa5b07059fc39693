#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Canvas.h"

namespace vorlane::platform {

enum class MouseButton { kLeft, kRight, kMiddle };
enum class Key {
    kCharacter,
    kEnter,
    kTab,
    kEscape,
    kLeft,
    kRight,
    kUp,
    kDown,
    kBackspace,
    kDelete,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kFunction,  ///< any of F1 to F35
};
enum class Cursor { kArrow, kWait, kIBeam, kCross, kPlus };
enum class DragPhase { kEnter, kMove, kLeave };

struct Modifiers {
    bool shift = false;
    bool control = false;
};

/// What happens to a window. Points are relative to the top left of its content.
///
/// A handler may run a modal loop, and may destroy the window.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;

    virtual void Resized() = 0;
    /// The user asked the window manager to close the window. It stays open unless the handler hides it.
    virtual void CloseRequested() = 0;
    /// A menu item or a toolbar button was chosen.
    virtual void CommandChosen(int command) = 0;

    /// Every press is followed by one release; other buttons are ignored in between.
    virtual void MousePressed(Point point, MouseButton button, Modifiers modifiers) = 0;
    virtual void MouseMoved(Point point, Modifiers modifiers) = 0;
    virtual void MouseReleased(Point point, MouseButton button) = 0;
    /// `character` is the UTF-8 text of a Key::kCharacter.
    virtual void KeyPressed(Key key, std::string_view character, Modifiers modifiers) = 0;

    /// Returns whether a drop at this point would be taken.
    virtual bool FilesDragged(Point point, DragPhase phase) = 0;
    /// An item that is no local file has an empty path.
    virtual void FilesDropped(Point point, std::vector<std::string> paths) = 0;
};

struct WindowStyle {
    bool plain = false;  ///< No border and no title bar.
    bool floating = false;
    bool resizable = false;
    bool closeBox = false;
};

struct MenuItem {
    enum class Kind { kCommand, kSeparator, kSubmenu };

    Kind kind = Kind::kCommand;
    std::string text;  ///< Shown literally.
    int command = 0;
    char shortcut = 0;  ///< The letter that chooses the item together with Ctrl, if any.
    std::vector<MenuItem> items;
};

struct ToolBarItem {
    bool separator = false;
    std::string identifier;
    std::string label;
    std::string picturePath;
    int command = 0;
    bool enabled = true;
};

/// A rectangle, with an optional caption, that floats above a window's content while something is dragged.
struct Outline {
    Rect rect;
    Rect clip;
    Color color;
    std::string text;
    Font font;
    Point baseline;
};

/// A window on the desktop: a menu bar and a toolbar, if it has them, above a content area that keeps what is drawn
/// on it. UI thread only.
class Window {
public:
    virtual ~Window() = default;

    /// The window system's own number for the window.
    virtual std::uintptr_t GetNativeId() = 0;

    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetMenuBar(std::span<const MenuItem> menus) = 0;
    virtual void SetToolBar(std::string_view identifier, std::span<const ToolBarItem> items) = 0;
    virtual void EnableToolBarButton(int command, bool enabled) = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    virtual void AcceptFileDrops() = 0;

    /// Shows the window in front of the others, with the keyboard focus.
    virtual void Show() = 0;
    /// The same, and the program's other windows take no input until it is hidden. `parent` may be null.
    virtual void ShowModal(Window* parent) = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;

    /// The content area on the screen.
    virtual Rect GetContentRect() const = 0;
    virtual void SetContentSize(Size size) = 0;
    /// How far the user may resize the content area.
    virtual void SetSizeLimits(Size minimum, Size maximum) = 0;
    /// The window's top left corner on the screen, and its size with menu bar and toolbar. The window manager's
    /// border is not counted in the size, as it is unknown until the window shows.
    virtual Rect GetFrame() const = 0;
    virtual void Move(Point topLeft) = 0;
    virtual void SetFrameSize(Size size) = 0;

    /// The canvas is valid until EndDrawing, which brings what was drawn to the screen with the next event.
    virtual Canvas& BeginDrawing() = 0;
    virtual void EndDrawing() = 0;
    /// Brings what has been drawn to the screen at once.
    virtual void Flush() = 0;
    virtual void ShowOutline(const Outline& outline) = 0;
    virtual void HideOutline() = 0;
};

}  // namespace vorlane::platform
