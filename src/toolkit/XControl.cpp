/*
 * Places, draws and scrolls controls and passes events down their tree. Rectangles are kept in
 * window coordinates, so a hit test needs nothing from the parents. A control with children hands
 * a point on to them until a leaf takes it. A press stores its place in grab_, which decides
 * whether the moves that follow scroll, stretch a rubber band or reach the hooks, so MouseDown has
 * to come before MouseMove and MouseUp.
 */
#include "toolkit/XControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "toolkit/XApp.h"
#include "toolkit/XWindow.h"
#include "toolkit/controls/XMenu.h"

namespace vorlane {
namespace {

constexpr int kScrollBarWidth = 16;
constexpr XColor kScrollBarOutline{40, 40, 40};
constexpr XColor kScrollThumb{90, 90, 255};
/// The background's stripes repeat after this many rows, in step all over the window.
constexpr int kStripePeriod = 4;
constexpr XPoint kMenuOffset{1, 4};

/// Puts a rectangle that is relative to its owner into window coordinates.
XRect PlaceIn(XRect owner, XRect rect) {
    // In an owner {100, 50, 299, 149}, {10, -30, -10, -10} becomes {110, 119, 289, 139}. Zero
    // counts from the near edge for left and top but from the far edge for right and bottom, hence
    // < in one pair and <= in the other.
    return {rect.left + (rect.left < 0 ? owner.right : owner.left),
            rect.top + (rect.top < 0 ? owner.bottom : owner.top),
            rect.right + (rect.right <= 0 ? owner.right : owner.left),
            rect.bottom + (rect.bottom <= 0 ? owner.bottom : owner.top)};
}

}  // namespace

XControl::XControl(XContainer& owner, XRect rect, int command)
    : window_(owner.GetWindow()),
      parent_(dynamic_cast<XControl*>(&owner)),
      command_(command),
      rect_(PlaceIn(owner.GetWindowRect(), rect)) {
    // Calling AttachTo instead of setting attach_ applies the parent's limits from the start.
    AttachTo(kAttachLeft | kAttachTop);
}

WindowRef XControl::GetWindowHandle() const {
    return window_.GetHandle();
}

// Geometry

XRect XControl::GetScreenRect() const {
    const XRect content = window_.GetScreenRect();
    return rect_.Moved(content.left, content.top);
}

void XControl::AttachTo(int edges) {
    attach_ = edges;
    if (!parent_) return;
    // Each axis is settled by itself. A parent tied to just one edge of it passes that edge on:
    // under a parent with only kAttachRight, a child asking for left and right gets right. A
    // parent tied to both edges or neither leaves the child its choice.
    for (const int axis : {kAttachLeft | kAttachRight, kAttachTop | kAttachBottom}) {
        const int inherited = parent_->attach_ & axis;
        if (inherited != 0 && inherited != axis) attach_ = (attach_ & ~axis) | inherited;
    }
}

void XControl::Resize(int dx, int dy) {
    // With dx = 20, a control attached left and right keeps its left edge and grows by 20; one
    // attached only right moves by 20 at the same width.
    if (!(attach_ & kAttachLeft)) rect_.left += dx;
    if (!(attach_ & kAttachTop)) rect_.top += dy;
    if (attach_ & kAttachRight) rect_.right += dx;
    if (attach_ & kAttachBottom) rect_.bottom += dy;
    // A taller control has less to scroll, or nothing, so the old position may now be out of
    // range.
    scroll_ = LimitScroll(scroll_);
    for (const auto& child : GetControls()) child->Resize(dx, dy);
}

void XControl::Resize(XRect rect, bool redraw) {
    rect_ = rect;
    scroll_ = LimitScroll(scroll_);
    if (redraw) Redraw();
}

// Scrolling

void XControl::SetFullSize(int /*width*/, int height) {
    fullHeight_ = std::max(height, 0);
    scroll_ = LimitScroll(scroll_);
}

int XControl::LimitScroll(int position) const {
    // HasScrollBar ensures that the upper limit is above 0, as std::clamp needs. Content of 500
    // rows in a control of 200 scrolls from 0 to 300.
    return HasScrollBar() ? std::clamp(position, 0, fullHeight_ - rect_.Height()) : 0;
}

bool XControl::IsScrollBarGrabbed() const {
    // The place of the press counts, not that of the mouse, so a drag goes on when the mouse
    // leaves the bar.
    return HasScrollBar() && grab_.x > rect_.Width() - (kScrollBarWidth - 1);
}

void XControl::DragScrollBar(int y) {
    // With 1000 rows of content in a control 200 high, a pixel stands for 5 rows, so dragging 10
    // pixels down scrolls by 50.
    const double rowsPerPixel = static_cast<double>(fullHeight_) / std::max(rect_.Height(), 1);
    // Counting from the position at the press keeps rounding errors from adding up over many
    // moves.
    const double target = scrollAtGrab_ + std::trunc(rowsPerPixel * (y - grab_.y));
    // The clamp in floating point comes before the cast, because converting a double that does not
    // fit an int is undefined.
    const int position = LimitScroll(static_cast<int>(std::clamp<double>(target, 0, fullHeight_)));
    if (std::exchange(scroll_, position) != position) Redraw();
}

// State

void XControl::SetEnabled(bool enabled) {
    if (std::exchange(enabled_, enabled) != enabled) Redraw();
}

void XControl::Show() {
    if (!std::exchange(visible_, true)) Redraw();
}

void XControl::Hide() {
    // The control is already marked hidden here, so the parent's drawing leaves it out.
    if (std::exchange(visible_, false) && parent_) parent_->Redraw();
}

bool XControl::IsVisible() const {
    return visible_ && (!parent_ || parent_->IsVisible());
}

void XControl::GroupEnable(int group, bool enabled) {
    for (const auto& child : GetControls()) child->GroupEnable(group, enabled);
    // Ungrouped controls have group -1, so that value would reach them all.
    if (group == group_) SetEnabled(enabled);
}

void XControl::GroupShow(int group, bool shown) {
    for (const auto& child : GetControls()) child->GroupShow(group, shown);
    if (group == group_) shown ? Show() : Hide();
}

void XControl::SetControlClass(std::string_view name) {
    const XApp* app = XApp::GetApp();
    const std::uint32_t key = XApp::GetClassKey(name);
    if (!app || key == 0) return;
    // A colour that is not registered keeps its present value, so what a constructor set before
    // this call serves as the default.
    backColor_ = app->GetControlColor(key, kControlPart::kBack).value_or(backColor_);
    foreColor_ = app->GetControlColor(key, kControlPart::kFore).value_or(foreColor_);
    gridColor_ = app->GetControlColor(key, kControlPart::kGrid).value_or(gridColor_);
    textColor_ = app->GetControlColor(key, kControlPart::kText).value_or(textColor_);
    frameColor_ = app->GetControlColor(key, kControlPart::kFrame).value_or(frameColor_);
}

void XControl::SetTransparent() {
    backColor_ = frameColor_ = kTransparent;
    // Draw goes by this flag and not by the colour, so a later SetBackColor does not bring the
    // background back.
    transparent_ = true;
}

// Drawing

void XControl::Redraw() {
    if (safeRedraw_) {
        // Whether the control is visible is for the UI thread to find out.
        PostWindowMsg(GetWindowHandle(), kRedrawMessage, kRedrawParameter, reinterpret_cast<std::intptr_t>(this));
    } else if (!std::exchange(redrawing_, true)) {
        // While redrawing_ is set, a Redraw from within OnDraw does nothing; otherwise a setter
        // called there could recurse without end.
        window_.Redraw(*this);
        redrawing_ = false;
    }
}

void XControl::Draw(XDrawLib& lib, bool withChildren) {
    if (!visible_) return;
    lib.SetDrawRect(rect_);
    lib.SetTextFont(font_);
    lib.SetTextColor(textColor_);
    transparent_ ? DrawParentUnderneath(lib) : DrawBackground(lib);

    const int scroll = scroll_;  // OnDraw may change it
    lib.SetOffset(0, scroll);
    OnDraw(lib);
    // The scroll bar and the frame stay in place while the content scrolls, so the offset is taken
    // back before they are drawn.
    lib.SetOffset(0, -scroll);

    lib.SetClipping(GetLocalRect());  // OnDraw may have narrowed it
    if (HasScrollBar()) DrawScrollBars(lib);
    if (!frameColor_.IsTransparent()) lib.DrawRect(GetLocalRect(), frameColor_);
    if (!withChildren) return;
    // Children come last and so lie over their parent's content and frame.
    for (const auto& child : GetControls()) child->Draw(lib, true);
}

void XControl::DrawBackground(XDrawLib& lib) {
    const XRect local = GetLocalRect();
    lib.FillSolidRect(local, backColor_);
    if (gridColor_.IsTransparent()) return;
    // Starting at or above the top edge, on a window row divisible by 4, lines the stripes up
    // between controls. For top = 10, y starts at -2, which is window row 8; rows 8 and 9 are
    // striped, 10 and 11 are not.
    for (int y = -(rect_.top % kStripePeriod); y < local.bottom; y += kStripePeriod) {
        lib.DrawLines({{local.left, y}, {local.right, y}}, gridColor_);
        lib.DrawLines({{local.left, y + 1}, {local.right, y + 1}}, gridColor_);
    }
}

void XControl::DrawParentUnderneath(XDrawLib& lib) {
    if (!parent_) return;
    const bool wasIgnoring = lib.IgnoreClipping(true);
    parent_->Draw(lib, false);
    // The former setting is restored, not simply false: if the parent is transparent too, this
    // method runs nested, and the outer call still needs clipping ignored.
    lib.IgnoreClipping(wasIgnoring);
    // The parent's Draw has left its own rectangle and font in the library.
    lib.SetDrawRect(rect_);
    lib.SetTextFont(font_);
}

void XControl::DrawScrollBars(XDrawLib& lib) {
    XRect bar = GetLocalRect();
    bar.left = bar.right - (kScrollBarWidth - 1);
    lib.FillSolidRect(bar, kBlack);
    lib.DrawRect(bar, kScrollBarOutline);

    // The thumb covers the share of the content in view. With a bar 200 high, 800 rows of content
    // and a scroll position of 400, the scale is 0.25 and the thumb spans 100 to 150, trimmed to
    // 102 and 147.
    const double scale = static_cast<double>(bar.Height()) / std::max(fullHeight_, 1);
    const int top = static_cast<int>(scale * scroll_);
    const int bottom = static_cast<int>(scale * (scroll_ + bar.Height()));
    lib.FillSolidRect({bar.left + 1, top + 2, bar.right - 2, bottom - 3}, kScrollThumb);
}

XRect XControl::GetRubberBand() const {
    // The drag may go in any direction: from (50, 40) to (20, 60) the band is {20, 40, 50, 60}.
    return {std::min(grab_.x, bandCorner_.x), std::min(grab_.y, bandCorner_.y), std::max(grab_.x, bandCorner_.x),
            std::max(grab_.y, bandCorner_.y)};
}

void XControl::DrawRubberBand(XPoint corner) {
    bandCorner_ = corner;
    window_.drawLib_.ShowOutline(GetRubberBand().Moved(rect_.left, rect_.top), rect_);
}

// Commands and the desktop

void XControl::Command(int a, int b) {
    // Even a control without a command takes the focus.
    window_.SetFocus(this);
    if (command_ != 0) window_.ControlCommand(command_, a, b);
}

int XControl::MenuSelect(const XMenu& menu, int x, int y) {
    constexpr int kNothing = -1;
    platform::Window* native = window_.GetNativeWindow();
    // Callers get the same -1 for no native window, an empty menu and a menu closed without a
    // choice.
    if (!native || menu.GetCount() == 0) return kNothing;
    const XPoint position{x + kMenuOffset.x, y + kMenuOffset.y};
    const std::optional<int> choice = platform::WindowSystem::Get().PopUpMenu(*native, menu.GetItems(), position);
    // The menu can outlast its window, which has then let go of whatever the choice would act on.
    return choice && window_.IsVisible() ? *choice : kNothing;
}

void XControl::SetCursor(XCursor cursor) {
    window_.SetCursor(cursor);
}

std::string XControl::GetClipboardText() {
    return platform::WindowSystem::Get().GetClipboardText();
}

// The mouse

void XControl::Trigger() {
    // This goes straight to the hooks: the focus, grab_ and mouseDown_ stay as they are, and the
    // release follows only if the press was taken.
    if (OnMouseDown(1, 1, kButtonLeft, 0)) OnMouseUp(1, 1, kButtonLeft);
}

XControl* XControl::MouseOver(int x, int y) {
    if (!Accepts(x, y)) return nullptr;
    if (GetControls().empty()) return this;
    // Where children overlap, the one added first is asked first. A point between the children
    // gives null, not this control.
    return FirstAnswer([&](XControl& child) { return child.MouseOver(x, y); });
}

XControl* XControl::MouseDown(int x, int y, int button, int modifiers) {
    if (!Accepts(x, y)) return nullptr;
    if (!GetControls().empty()) {
        return FirstAnswer([&](XControl& child) { return child.MouseDown(x, y, button, modifiers); });
    }

    window_.SetFocus(this);
    // This must be set before IsScrollBarGrabbed, which reads it. Both points start out equal, so
    // that MouseUp can tell a click from a band.
    grab_ = bandCorner_ = ToLocal(x, y);
    if (IsScrollBarGrabbed()) {
        scrollAtGrab_ = scroll_;
    } else if (rubberBandMode_) {
        DrawRubberBand(grab_);
    } else if (OnMouseDown(grab_.x, grab_.y + scroll_, button, modifiers)) {
        mouseDown_ = true;
    } else {
        return nullptr;
    }
    return this;
}

void XControl::MouseMove(int x, int y, int modifiers) {
    const XPoint point = ToLocal(x, y);
    if (IsScrollBarGrabbed()) {
        DragScrollBar(point.y);
    } else if (rubberBandMode_) {
        DrawRubberBand(point);
    } else {
        OnMouseMove(point.x, point.y, modifiers);
    }
}

void XControl::MouseUp(int x, int y, int button) {
    // Cleared before the hooks run, so IsMouseDown is already false in OnMouseUp.
    mouseDown_ = false;
    if (rubberBandMode_) {
        window_.drawLib_.HideOutline();
        // A scroll bar drag leaves bandCorner_ at grab_, so it ends in OnMouseUp like a click.
        if (bandCorner_ != grab_) return OnRubberBand(GetRubberBand());
    }
    const XPoint point = ToLocal(x, y);
    OnMouseUp(point.x, point.y, button);
}

// Drags

bool XControl::Drag(int x, int y) {
    if (!enabled_ || !IsInside(x, y)) return false;
    if (GetControls().empty()) return OnDrag(x - rect_.left, y - rect_.top);
    // The search stops at the first child that would take the files.
    return std::ranges::any_of(GetControls(), [&](const auto& child) { return child->Drag(x, y); });
}

void XControl::Drop(const CDropList& files, int x, int y) {
    OnDrop(files, x - rect_.left, y - rect_.top);
}

XControl* XControl::XDrag(int x, int y, int type, int data) {
    if (!Accepts(x, y)) return nullptr;
    // Only a leaf is asked, and one that refuses lets the search go on to the next sibling.
    if (GetControls().empty()) return OnXDrag(x - rect_.left, y - rect_.top, type, data) ? this : nullptr;
    return FirstAnswer([&](XControl& child) { return child.XDrag(x, y, type, data); });
}

void XControl::XDrop(int x, int y, int type, int data) {
    OnXDrop(x - rect_.left, y - rect_.top, type, data);
}

}  // namespace vorlane
