// How the mouse, the keys and both kinds of drag find their control.

#include <utility>

#include "toolkit/CDropList.h"
#include "toolkit/XWindow.h"
#include "util/Text.h"

namespace vorlane {
namespace {

using platform::DragPhase;

int ButtonNumber(platform::MouseButton button) {
    if (button == platform::MouseButton::kRight) return kButtonRight;
    return button == platform::MouseButton::kMiddle ? kButtonMiddle : kButtonLeft;
}

int ModifierBits(platform::Modifiers modifiers) {
    return (modifiers.shift ? kModifierShift : 0) | (modifiers.control ? kModifierControl : 0);
}

std::optional<int> MacRomanCode(std::string_view character) {
    for (int code = INT8_MAX; code >= INT8_MIN; --code) {
        if (DisplayText(std::string(1, static_cast<char>(code))) == character) return code;
    }
    return std::nullopt;
}

std::optional<int> KeyCode(platform::Key key, std::string_view character) {
    using enum platform::Key;
    switch (key) {
        case kEnter: return kKeyEnter;
        case kTab: return kKeyTab;
        case kEscape: return kKeyEscape;
        case kLeft: return kKeyLeft;
        case kRight: return kKeyRight;
        case kUp: return kKeyUp;
        case kDown: return kKeyDown;
        case kBackspace: return kKeyBackspace;
        case kDelete: return kKeyDelete;
        case kHome: return kKeyHome;
        case kEnd: return kKeyEnd;
        case kPageUp: return kKeyPageUp;
        case kPageDown: return kKeyPageDown;
        case kFunction: return kKeyFunction;
        case kCharacter: break;
    }
    return MacRomanCode(character);
}

void ClickWithKey(XControl& control) {
    const XRect rect = control.GetWindowRect();
    if (XControl* const taker = control.MouseDown(rect.left, rect.top, kButtonNone, 0)) {
        taker->MouseUp(rect.left, rect.top, kButtonNone);
    }
}

}  // namespace

// The desktop's events

void XWindow::Events::Resized() {
    window_.ResizeControls();
    window_.Draw();
}

void XWindow::Events::CloseRequested() {
    window_.CloseRequested();
}

void XWindow::Events::CommandChosen(int command) {
    window_.MenuCommand(command);
}

void XWindow::Events::MousePressed(XPoint point, platform::MouseButton button, platform::Modifiers modifiers) {
    window_.MouseDown(point.x, point.y, ButtonNumber(button), ModifierBits(modifiers));
}

void XWindow::Events::MouseMoved(XPoint point, platform::Modifiers modifiers) {
    window_.MouseMove(point.x, point.y, ModifierBits(modifiers));
}

void XWindow::Events::MouseReleased(XPoint point, platform::MouseButton button) {
    window_.MouseUp(point.x, point.y, ButtonNumber(button));
}

void XWindow::Events::KeyPressed(platform::Key key, std::string_view character, platform::Modifiers modifiers) {
    if (const std::optional<int> code = KeyCode(key, character)) {
        window_.KeyDown(*code, ModifierBits(modifiers) | (modifiers.control ? kModifierCommand : 0));
    }
}

bool XWindow::Events::FilesDragged(XPoint point, DragPhase phase) {
    return window_.Drag(point.x, point.y, phase);
}

void XWindow::Events::FilesDropped(XPoint point, std::vector<std::string> paths) {
    window_.Drop(CDropList(std::move(paths)), point.x, point.y);
}

// The mouse

bool XWindow::MouseDown(int x, int y, int button, int modifiers) {
    capture_ = nullptr;
    if (y < 0) return false;

    capture_ = FirstAnswer([&](XControl& control) { return control.MouseDown(x, y, button, modifiers); });
    if (!capture_) {
        OnMouseDown(x, y, button, modifiers);
        return false;
    }
    if (capture_->GetCommand() != 0) OnControlMouseDown(capture_->GetCommand());
    return true;
}

void XWindow::MouseMove(int x, int y, int modifiers) {
    if (drag_) {
        XDrag(x, y);
    } else if (capture_) {
        capture_->MouseMove(x, y, modifiers);
    } else {
        Hover(x, y);
    }
}

void XWindow::Hover(int x, int y) {
    if (hover_) {
        if (hover_->MouseOver(x, y)) return;
        std::exchange(hover_, nullptr)->MouseLeave();
    }
    hover_ = FirstAnswer([&](XControl& control) { return control.MouseOver(x, y); });
    if (hover_) hover_->MouseEnter();
}

void XWindow::MouseUp(int x, int y, int button) {
    XControl* const control = std::exchange(capture_, nullptr);
    if (drag_) {
        if (control) control->CancelPress();
        XDrop(x, y);
    } else if (control) {
        if (control->GetCommand() != 0) OnControlMouseUp(control->GetCommand());
        control->MouseUp(x, y, button);
    }
}

// The keys

void XWindow::SetFocus(XControl* control) {
    // Cleared first, because a control that loses the focus may send a command, which comes back here.
    if (XControl* const previous = std::exchange(focus_, nullptr)) previous->RemoveFocus();
    focus_ = control;
}

void XWindow::KeyDown(int key, int modifiers) {
    if (modal_ && ModalKeyDown(key)) return;
    if (!focus_ || !focus_->KeyDown(key, modifiers)) OnKeyDown(key, modifiers);
}

/// Returns whether the key answered the window's question.
bool XWindow::ModalKeyDown(int key) {
    if (key == kKeyEscape) {
        if (focus_) focus_->KeyDown(key, 0);  // or a field might commit its edit as it loses the focus
        cancel_ ? ClickWithKey(*cancel_) : Close(false);
        return true;
    }
    if (key == kKeyEnter && (default_ || !focus_)) {
        default_ ? ClickWithKey(*default_) : Close(true);
        return true;
    }
    return false;
}

// Files from another program

bool XWindow::Drag(int x, int y, DragPhase phase) {
    if (dropTarget_) {
        if (phase == DragPhase::kEnter) return true;
        if (phase == DragPhase::kMove && dropTarget_->IsInside(x, y)) {
            dropTarget_->Drag(x, y);
            return true;
        }
        std::exchange(dropTarget_, nullptr)->DragLeave();
    }
    if (phase == DragPhase::kLeave) return false;
    dropTarget_ = FirstAnswer([&](XControl& control) { return control.Drag(x, y) ? &control : nullptr; });
    return dropTarget_ != nullptr;
}

void XWindow::Drop(const CDropList& files, int x, int y) {
    if (XControl* const target = std::exchange(dropTarget_, nullptr)) target->Drop(files, x, y);
}

// Items from one control to another

void XWindow::XDragStart(XControl& source, int x, int y, XRect outline, std::string_view text, int type, int data) {
    const XRect origin = source.GetWindowRect();
    drag_ = t_drag{.last = {x + origin.left, y + origin.top},
                   .outline = outline.Moved(origin.left, origin.top),
                   .text = std::string(text),
                   .type = type,
                   .data = data};
}

void XWindow::XDrag(int x, int y) {
    t_drag& drag = *drag_;
    drag.outline.Offset(x - drag.last.x, y - drag.last.y);
    drag.last = {x, y};
    drawLib_.ShowOutline(drag.outline, GetWindowRect(), drag.text);

    const bool hadTarget = drag.target != nullptr;
    drag.target = FirstAnswer([&](XControl& control) { return control.XDrag(x, y, drag.type, drag.data); });
    if (hadTarget != (drag.target != nullptr)) SetCursor(hadTarget ? XCursor::kArrow : XCursor::kPlus);
}

void XWindow::XDrop(int x, int y) {
    const t_drag drag = *std::exchange(drag_, std::nullopt);
    drawLib_.HideOutline();
    if (!drag.target) return;
    SetCursor(XCursor::kArrow);
    drag.target->XDrop(x, y, drag.type, drag.data);
}

}  // namespace vorlane
