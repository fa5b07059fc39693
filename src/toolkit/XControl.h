#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/Input.h"
#include "toolkit/XColor.h"
#include "toolkit/XContainer.h"
#include "toolkit/XDrawLib.h"
#include "toolkit/XRect.h"
#include "util/XMessenger.h"

namespace vorlane {

class CDropList;
class XMenu;

/// The edges of the window that a control keeps its distance to; see XControl::AttachTo.
enum XAttach : int {
    kAttachLeft = 1,
    kAttachTop = 2,
    kAttachRight = 4,
    kAttachBottom = 8,
    kAttachAll = kAttachLeft | kAttachTop | kAttachRight | kAttachBottom,
};

/// The base of every widget: a rectangle in a window or in another control, which draws itself, takes the mouse and
/// the keys through its On... hooks, and tells its window what the user did with Command.
///
/// Controls are made with XContainer::Add, so the constructor of each begins `(XContainer& owner, XRect rect`. A
/// control that has children never takes the mouse itself.
///
/// UI thread only, except for Redraw after SetSafeRedraw.
class XControl : public XContainer, public XMessenger {
public:
    /// The message, and its first parameter, by which a safe redraw reaches the window.
    static constexpr std::uint32_t kRedrawMessage = 4095;
    static constexpr std::intptr_t kRedrawParameter = FourCC("draw");

    /// A control whose command is 0 sends none.
    XControl(XContainer& owner, XRect rect, int command = 0);

    XWindow& GetWindow() final { return window_; }
    WindowRef GetWindowHandle() const;
    /// Null for a control that lies directly in the window.
    XControl* GetParent() const { return parent_; }
    int GetCommand() const { return command_; }

    // Geometry.

    XRect GetWindowRect() const final { return rect_; }
    XRect GetLocalRect() const { return {0, 0, rect_.Width() - 1, rect_.Height() - 1}; }
    XRect GetScreenRect() const;
    /// For a point in window coordinates.
    bool IsInside(int x, int y) const { return rect_.InsideRect(x, y); }

    /// Takes XAttach bits; left and top at first. Attached to opposite edges, a control stretches with the window.
    /// Where the parent does not stretch, the control moves with it whatever it asks for: attach parents first.
    void AttachTo(int edges);
    int GetAttach() const { return attach_; }
    /// Follows a window that has grown by this much, and so do the children.
    void Resize(int dx, int dy);
    /// Takes a new rectangle in window coordinates. The children stay where they are.
    void Resize(XRect rect, bool redraw);
    /// Moves the control, but not its children.
    void Offset(int dx, int dy) { rect_.Offset(dx, dy); }
    /// The size of what OnDraw draws. When it is taller than the control, a scroll bar appears.
    void SetFullSize(int width, int height);
    int GetScrollPosition() const { return scroll_; }

    // State. These redraw when something changes.

    void Enable() { SetEnabled(true); }
    void Disable() { SetEnabled(false); }
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    void Show();
    /// A control without a parent stays on the screen until something is drawn over it.
    void Hide();
    /// Whether the control and all its ancestors are shown.
    bool IsVisible() const;

    void SetGroup(int group) { group_ = group; }
    /// These apply to the control and its descendants, as far as they are in the group.
    void GroupEnable(int group, bool enabled);
    void GroupShow(int group, bool shown);

    // Appearance. These do not redraw.

    /// Takes the colours that the application registered under this name. Constructors call it last.
    void SetControlClass(std::string_view name);
    void SetBackColor(XColor color) { backColor_ = color; }
    void SetForeColor(XColor color) { foreColor_ = color; }
    /// The colour of the stripes across the background.
    void SetGridColor(XColor color) { gridColor_ = color; }
    void SetTextColor(XColor color) { textColor_ = color; }
    void SetFramColor(XColor color) { frameColor_ = color; }
    XColor GetBackColor() const { return backColor_; }
    XColor GetForeColor() const { return foreColor_; }
    XColor GetGridColor() const { return gridColor_; }
    XColor GetTextColor() const { return textColor_; }
    XColor GetFramColor() const { return frameColor_; }
    /// Lets the parent show through, and removes the frame.
    void SetTransparent();
    bool IsTransparent() const { return transparent_; }
    void SetTextFont(XFont font) { font_ = font; }
    XFont GetTextFont() const { return font_; }
    /// Some controls redraw too.
    virtual void SetLabel(std::string_view text) { label_ = text; }
    const std::string& GetLabel() const { return label_; }

    /// Draws the control and its children now; after SetSafeRedraw, asks the UI thread to.
    void Redraw();
    /// Lets any thread call Redraw from now on.
    void SetSafeRedraw() { safeRedraw_ = true; }

    // For the hooks to use.

    /// Takes the focus and calls the window's OnCommand.
    void Command(int a, int b);
    /// Pops the menu up at a point on the screen. Returns the index of the item chosen, or -1.
    int MenuSelect(const XMenu& menu, int x, int y);
    void SetCursor(XCursor cursor);
    /// The text on the clipboard, in UTF-8.
    static std::string GetClipboardText();
    /// Whether a press that OnMouseDown took is still held.
    bool IsMouseDown() const { return mouseDown_; }
    /// From now on a drag draws a rectangle and ends in OnRubberBand; a mere click ends in OnMouseUp.
    void EnableRubberBand() { rubberBandMode_ = true; }
    /// Clicks the control without a mouse.
    void Trigger();

    // For the window to call, with points in window coordinates. A control returned is the one that took the event.

    void Draw(XDrawLib& lib, bool withChildren);
    XControl* MouseDown(int x, int y, int button, int modifiers);
    void MouseMove(int x, int y, int modifiers);
    void MouseUp(int x, int y, int button);
    XControl* MouseOver(int x, int y);
    void MouseEnter() { OnMouseEnter(); }
    void MouseLeave() { OnMouseLeave(); }
    bool KeyDown(int key, int modifiers) { return OnKeyDown(key, modifiers); }
    void RemoveFocus() { OnRemoveFocus(); }
    bool Drag(int x, int y);
    void DragLeave() { OnDragLeave(); }
    void Drop(const CDropList& files, int x, int y);
    XControl* XDrag(int x, int y, int type, int data);
    void XDrop(int x, int y, int type, int data);
    /// Ends a press whose release went to a drag instead.
    void CancelPress() { mouseDown_ = false; }

protected:
    // Points are relative to the control's top left corner. Only OnDraw and OnMouseDown see the scroll position.

    /// Draws the content, between the background and the frame.
    virtual void OnDraw(XDrawLib& lib) = 0;

    virtual void OnRemoveFocus() {}
    /// Returns whether the key was taken; if not, it goes to the window.
    virtual bool OnKeyDown(int /*key*/, int /*modifiers*/) { return false; }

    /// Returns whether to follow the mouse until it is released.
    virtual bool OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) { return false; }
    virtual void OnMouseMove(int /*x*/, int /*y*/, int /*modifiers*/) {}
    virtual void OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}
    virtual void OnRubberBand(XRect /*band*/) {}

    /// Files are dragged over the control; returns whether it would take them. A hidden control is asked too. The
    /// other two hooks go to the ancestor that lies directly in the window.
    virtual bool OnDrag(int /*x*/, int /*y*/) { return false; }
    virtual void OnDragLeave() {}
    virtual void OnDrop(const CDropList& /*files*/, int /*x*/, int /*y*/) {}

    /// An item from XWindow::XDragStart is dragged over the control; returns whether it would take it.
    virtual bool OnXDrag(int /*x*/, int /*y*/, int /*type*/, int /*data*/) { return false; }
    virtual void OnXDrop(int /*x*/, int /*y*/, int /*type*/, int /*data*/) {}

private:
    static constexpr int kNoGroup = -1;

    XPoint ToLocal(int x, int y) const { return {x - rect_.left, y - rect_.top}; }
    bool Accepts(int x, int y) const { return enabled_ && visible_ && IsInside(x, y); }

    void DrawBackground(XDrawLib& lib);
    void DrawParentUnderneath(XDrawLib& lib);
    void DrawScrollBars(XDrawLib& lib);
    void DrawRubberBand(XPoint corner);
    XRect GetRubberBand() const;

    bool HasScrollBar() const { return fullHeight_ > rect_.Height(); }
    bool IsScrollBarGrabbed() const;
    int LimitScroll(int position) const;
    void DragScrollBar(int y);

    XWindow& window_;
    XControl* const parent_;
    const int command_;
    XRect rect_;
    int attach_ = 0;
    int group_ = kNoGroup;

    bool visible_ = true;
    bool enabled_ = true;
    bool transparent_ = false;
    bool safeRedraw_ = false;
    bool redrawing_ = false;

    bool mouseDown_ = false;
    XPoint grab_;  ///< Where the last press was.
    bool rubberBandMode_ = false;
    XPoint bandCorner_;  ///< The corner opposite grab_.

    int fullHeight_ = 0;
    int scroll_ = 0;
    int scrollAtGrab_ = 0;

    std::string label_;
    XFont font_ = XFont::kNormal;
    XColor backColor_ = kBlack;
    XColor foreColor_ = kWhite;
    XColor gridColor_ = kTransparent;
    XColor textColor_ = kBlack;
    XColor frameColor_ = kTransparent;
};

}  // namespace vorlane
