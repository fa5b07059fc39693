// A window's size and its place on the screens.

#include <algorithm>

#include "toolkit/XWindow.h"

namespace vorlane {
namespace {

using platform::Rect;

/// So much of a window's top edge must be on a screen for the user to take hold of it.
constexpr platform::Size kGrip{64, 24};

platform::Size Overlap(Rect a, Rect b) {
    return {std::max(0, std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x)),
            std::max(0, std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y))};
}

bool IsWithinReach(Rect frame, std::span<const Rect> screens) {
    return std::ranges::any_of(screens, [&](Rect screen) {
        const platform::Size shown = Overlap({frame.x, frame.y, frame.width, kGrip.height}, screen);
        return shown.width >= std::min(kGrip.width, frame.width) && shown.height == kGrip.height;
    });
}

/// The nearest place inside the screen that shows most of the frame; the main screen's if none shows any.
XPoint OntoScreen(Rect frame, std::span<const Rect> screens) {
    if (screens.empty()) return {frame.x, frame.y};
    const Rect screen = *std::ranges::max_element(screens, {}, [&](Rect candidate) {
        const platform::Size shown = Overlap(frame, candidate);
        return shown.width * shown.height;
    });
    return {std::max(screen.x, std::min(frame.x, screen.x + screen.width - frame.width)),
            std::max(screen.y, std::min(frame.y, screen.y + screen.height - frame.height))};
}

Rect CenteredOn(Rect area, Rect frame) {
    return {area.x + (area.width - frame.width) / 2, area.y + (area.height - frame.height) / 2, frame.width,
            frame.height};
}

}  // namespace

void XWindow::Place() {
    const std::vector<Rect> screens = platform::WindowSystem::Get().GetScreens();
    const bool restoring = savedPosition_ && savedPosition_->IsValid();
    if (restoring) {
        const XPos& saved = *savedPosition_;
        position_ = {saved.left, saved.top};
        if (GetStyle().resizable) native_->SetFrameSize({saved.right - saved.left, saved.bottom - saved.top});
    }
    ResizeControls();

    Rect frame = native_->GetFrame();
    frame.x = position_.x;
    frame.y = position_.y;
    const bool centering = !restoring && HasFlag(kWindowCentered) && !screens.empty();
    if (centering) {
        const XWindow* parent = GetParentWindow();
        frame = CenteredOn(parent && parent->native_ ? parent->native_->GetFrame() : screens.front(), frame);
    }
    if (centering || !IsWithinReach(frame, screens)) position_ = OntoScreen(frame, screens);
    native_->Move(position_);
}

void XWindow::SaveWindowPosition() {
    if (!savedPosition_ || !native_) return;
    const Rect frame = native_->GetFrame();
    savedPosition_->left = static_cast<std::int16_t>(frame.x);
    savedPosition_->top = static_cast<std::int16_t>(frame.y);
    savedPosition_->right = static_cast<std::int16_t>(frame.x + frame.width);
    savedPosition_->bottom = static_cast<std::int16_t>(frame.y + frame.height);
    savedPosition_->flag = 0;
}

void XWindow::SetPosition(int x, int y) {
    position_ = {x, y};
    if (native_) native_->Move(position_);
}

XPoint XWindow::GetPosition() const {
    if (!native_) return position_;
    const Rect frame = native_->GetFrame();
    return {frame.x, frame.y};
}

XRect XWindow::GetScreenRect() const {
    if (!native_) return GetWindowRect().Moved(position_.x, position_.y);
    const Rect content = native_->GetContentRect();
    return GetWindowRect().Moved(content.x, content.y);
}

void XWindow::SetSize(int width, int height) {
    const platform::Size size{width, height};
    if (size == size_) return;
    size_ = size;
    if (native_) native_->SetContentSize(size_);
}

void XWindow::SetMinSize(int width, int height) {
    minSize_ = {width < 0 ? kDefaultMinSize.width : width, height < 0 ? kDefaultMinSize.height : height};
    ApplySizeLimits();
}

void XWindow::SetMaxSize(int width, int height) {
    maxSize_ = {width < 0 ? kDefaultMaxSize.width : width, height < 0 ? kDefaultMaxSize.height : height};
    ApplySizeLimits();
}

void XWindow::ApplySizeLimits() {
    if (native_) native_->SetSizeLimits(minSize_, maxSize_);
}

void XWindow::ResizeControls() {
    const Rect content = native_->GetContentRect();
    const int dx = content.width - size_.width;
    const int dy = content.height - size_.height;
    size_ = {content.width, content.height};
    if (dx == 0 && dy == 0) return;
    for (const auto& control : GetControls()) control->Resize(dx, dy);
}

}  // namespace vorlane
