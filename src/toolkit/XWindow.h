#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowSystem.h"
#include "toolkit/StdMenu.h"
#include "toolkit/StdToolBar.h"
#include "toolkit/XControl.h"
#include "toolkit/XPos.h"
#include "util/XMessenger.h"

namespace vorlane {

/// The bits of a window's flags. Others are ignored.
enum XWindowFlag : int {
    kWindowCentered = 0x01,  ///< On its parent, or else on the main screen.
    kWindowPlain = 0x02,     ///< Without border and title bar; the bits below then mean nothing.
    kWindowFloating = 0x04,
    kWindowResizable = 0x08,
    kWindowMetal = 0x10,
    kWindowCloseBox = 0x20,
};

/// The base of every window: owns the controls, hands them the mouse and the keys, and receives their commands and
/// the messages of other threads.
///
/// A derived window sets its title and size in its constructor and adds its controls there or in OnCreate. Nothing
/// appears on the desktop before Show.
///
/// UI thread only. Other threads post to GetHandle() with XMessenger; what arrives after the window is gone is
/// dropped.
class XWindow : public XContainer {
public:
    XWindow(int x, int y, int flags);
    ~XWindow() override;

    /// The same for the object's whole life; any thread may ask.
    WindowRef GetHandle() const { return handle_; }
    /// Null when that window is gone.
    static XWindow* GetWindowFromHandle(WindowRef handle);
    /// Every window that exists, the oldest first.
    static const std::vector<XWindow*>& GetWindows();
    WindowRef GetParentHandle() const { return parent_; }
    XWindow* GetParentWindow() const { return GetWindowFromHandle(parent_); }
    XWindow& GetWindow() final { return *this; }
    /// Null until the window is created, and again after its close box was used.
    platform::Window* GetNativeWindow() const { return native_.get(); }

    // Showing and closing.

    /// Makes the window on the desktop, still hidden. Show does it when needed.
    [[nodiscard]] bool Create();
    void Show();
    /// Shows the window and returns what is given to Close. Meanwhile the other windows get their messages and
    /// timers, but no input.
    bool ShowModal(WindowRef parent);
    /// Saves the position, calls OnClose and hides the window. It can be shown again.
    void Close(bool ok);
    void Hide();
    bool IsVisible() const { return native_ && native_->IsVisible(); }

    // Geometry. Sizes are those of the content, below the menu bar and the toolbar.

    void SetSize(int width, int height);
    /// A negative value restores the default.
    void SetMinSize(int width, int height);
    void SetMaxSize(int width, int height);
    /// The top left corner of the frame, on the screen.
    void SetPosition(int x, int y);
    XPoint GetPosition() const;
    XRect GetWindowRect() const final { return {0, 0, size_.width - 1, size_.height - 1}; }
    XRect GetScreenRect() const;
    /// Opens the window where the record says, as far as that is on a screen, and keeps the record up to date on
    /// closing. The record must outlive the window.
    void AutoPosition(XPos* record) { savedPosition_ = record; }
    void SaveWindowPosition();

    // Controls.

    /// The previous control loses the focus even when it is the same one.
    void SetFocus(XControl* control);
    XControl* GetFocus() const { return focus_; }
    /// The controls that Enter and Escape click while the window is modal. Without them, the keys close it.
    void SetDefault(XControl* control) { default_ = control; }
    void SetCancel(XControl* control) { cancel_ = control; }
    void GroupEnable(int group);
    void GroupDisable(int group);
    void GroupShow(int group);
    void GroupHide(int group);

    /// Draws everything afresh.
    void Draw();
    /// The same, but once the current event has been handled.
    void Redraw();
    void Redraw(XControl& control);

    // The desktop.

    void SetTitle(std::string_view title);
    const std::string& GetTitle() const { return title_; }
    void SetCursor(XCursor cursor);
    /// Opens a URL, or a file given by its absolute path, in the user's browser or viewer. If none opens it, `failed`
    /// is called later, when it is given.
    static void OpenUrl(const std::string& url, std::function<void()> failed = {});
    /// Adds an item to the application menu, which comes first in the menu bar and ends with Quit. Quit works like the
    /// close box, and then sends kQuitCommand.
    void AddMacMenuItem(std::string_view text, int command, bool separatorAfter = false);
    /// These make the bar on the first call. Fill the toolbar in OnCreate.
    StdMenu* CreateMenuBar();
    StdToolBar* CreateToolBar();
    /// Lets the controls take files from a file manager.
    void EnableDropFile();

    /// Calls OnTimer at this interval until StopTimer or Close.
    void StartTimer(std::chrono::milliseconds interval);
    void StopTimer() { timer_.reset(); }

    /// Hands a command to XApp::WindowCommand.
    void Command(int command, int parameter);

    /// Starts to drag an item to another control. Call it from the source's OnMouseDown, with the point and the
    /// outline in the source's coordinates, and return true there.
    void XDragStart(XControl& source, int x, int y, XRect outline, std::string_view text, int type, int data);

    // Where events come in, with points in window coordinates.

    void ControlCommand(int command, int a, int b) { OnCommand(command, a, b); }
    /// Returns whether a control took the press.
    bool MouseDown(int x, int y, int button, int modifiers);
    void MouseMove(int x, int y, int modifiers);
    void MouseUp(int x, int y, int button);
    void KeyDown(int key, int modifiers);
    /// Files from another program; returns whether a control would take them.
    bool Drag(int x, int y, platform::DragPhase phase);
    void Drop(const CDropList& files, int x, int y);

protected:
    /// Called once, before the window first shows.
    virtual void OnCreate() {}
    /// Called at the end of every Show and before every modal run.
    virtual void OnShow() {}
    /// From a control, or with a and b 0 from a menu item or a toolbar button.
    virtual void OnCommand(int /*command*/, int /*a*/, int /*b*/) {}
    virtual void OnMessage(std::uint32_t /*message*/, std::intptr_t /*a*/, std::intptr_t /*b*/) {}
    virtual void OnTimer() {}
    /// A key that no control took. The result is for derived windows; the toolkit ignores it.
    virtual bool OnKeyDown(int /*key*/, int /*modifiers*/) { return false; }
    /// A press that no control took.
    virtual void OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {}
    /// A control that has a command took a press, or is about to get its release.
    virtual void OnControlMouseDown(int /*command*/) {}
    virtual void OnControlMouseUp(int /*command*/) {}
    /// The user chose the close box or Quit. Returning false keeps the window open.
    virtual bool OnCloseRequest() { return true; }
    virtual void OnClose() {}

private:
    friend class XControl;

    /// Puts the desktop's events into the toolkit's terms.
    class Events final : public platform::WindowEvents {
    public:
        explicit Events(XWindow& window) : window_(window) {}

        void Resized() override;
        void CloseRequested() override;
        void CommandChosen(int command) override;
        void MousePressed(XPoint point, platform::MouseButton button, platform::Modifiers modifiers) override;
        void MouseMoved(XPoint point, platform::Modifiers modifiers) override;
        void MouseReleased(XPoint point, platform::MouseButton button) override;
        void KeyPressed(platform::Key key, std::string_view character, platform::Modifiers modifiers) override;
        bool FilesDragged(XPoint point, platform::DragPhase phase) override;
        void FilesDropped(XPoint point, std::vector<std::string> paths) override;

    private:
        XWindow& window_;
    };

    /// An item on its way from one control to another.
    struct t_drag {
        XPoint last;
        XRect outline;
        std::string text;
        int type = 0;
        int data = 0;
        XControl* target = nullptr;
    };

    static constexpr platform::Size kDefaultMinSize{100, 100};
    static constexpr platform::Size kDefaultMaxSize{8000, 8000};

    bool HasFlag(XWindowFlag flag) const { return (flags_ & flag) != 0; }
    platform::WindowStyle GetStyle() const;
    void Present(bool modal);
    bool CloseByUser();
    void CloseRequested();
    void MenuCommand(int command);
    void Place();
    void ApplySizeLimits();
    void ResizeControls();
    void UpdateMenuBar();
    void Receive(std::uint32_t message, std::intptr_t a, std::intptr_t b);

    void Hover(int x, int y);
    bool ModalKeyDown(int key);
    void XDrag(int x, int y);
    void XDrop(int x, int y);

    Events events_{*this};
    const WindowRef handle_;
    WindowRef parent_ = WindowRef::kNone;
    std::unique_ptr<platform::Window> native_;
    std::unique_ptr<platform::Timer> timer_;
    XDrawLib drawLib_;

    const int flags_;
    std::string title_;
    XPoint position_;  ///< Where the native window is to open.
    platform::Size size_;
    platform::Size minSize_ = kDefaultMinSize;
    platform::Size maxSize_ = kDefaultMaxSize;
    XPos* savedPosition_ = nullptr;

    bool created_ = false;  ///< OnCreate has run.
    bool modal_ = false;
    bool modalResult_ = false;
    bool acceptsFiles_ = false;

    XControl* default_ = nullptr;
    XControl* cancel_ = nullptr;
    XControl* focus_ = nullptr;
    XControl* capture_ = nullptr;
    XControl* hover_ = nullptr;
    XControl* dropTarget_ = nullptr;
    std::optional<t_drag> drag_;

    std::unique_ptr<StdMenu> applicationMenu_;
    std::unique_ptr<StdMenu> menuBar_;
    std::unique_ptr<StdToolBar> toolBar_;
};

}  // namespace vorlane
