/*
 * Shows the marked velocities of a mapping as coloured strips and edits them with the mouse. held_
 * ties the handlers together: the press sets it to a nearby velocity or a new one, a move unmarks
 * the old value and marks the new one, and the release reports it and clears it. The mapping is
 * changed during the drag, not at its end. VelocityScale supplies both the strip positions and the
 * velocity under the mouse, which keeps the two in agreement.
 */
#include "app/views/XVeloFader.h"

#include <string>

#include "app/views/VelocityScale.h"

namespace vorlane {
namespace {

/// A press takes hold of a velocity this many steps away.
constexpr int kReach = 4;

constexpr XColor kHeldColor{255, 255, 120};
constexpr int kHeldBarWidth = 8;
constexpr int kInnerInset = 2;
constexpr int kInnerGreen = 80;
constexpr int kTextOverhang = 2;

/// From blue for the softest to red for the hardest.
XColor GetLayerColor(int velocity, int green) {
    // Velocity 1 gives red 2 and blue 253, velocity 127 gives red 254 and blue 1.
    return {2 * velocity, green, 255 - 2 * velocity};
}

}  // namespace

XVeloFader::XVeloFader(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetFramColor(kBlack);
    SetBackColor(kBlack);
    SetTextColor(kWhite);
}

int XVeloFader::GetExistingVelo(int velocity) const {
    // Searches outwards, trying the higher side first at each distance: with 60 and 64 marked, a
    // press at 62 takes 64. Without a mapping the loop does not run and the result is kNone.
    for (int distance = 0; mapping_ && distance <= kReach; ++distance) {
        for (const int candidate : {velocity + distance, velocity - distance}) {
            if (candidate >= VelocityScale::kLowest && mapping_->GetVelo(candidate)) return candidate;
        }
    }
    return CMapping::kNone;
}

int XVeloFader::GetVelocityAt(int y) const {
    return VelocityScale(GetLocalRect()).GetVelocityAt(y);
}

void XVeloFader::OnDraw(XDrawLib& lib) {
    if (!mapping_) return;
    for (int velocity = VelocityScale::kLowest; velocity <= VelocityScale::kHighest; ++velocity) {
        if (mapping_->GetVelo(velocity) || velocity == held_) DrawLayer(lib, velocity);
    }
}

void XVeloFader::DrawLayer(XDrawLib& lib, int velocity) const {
    XRect strip = GetLocalRect().Expanded(-1);
    strip.top = VelocityScale(GetLocalRect()).GetTop(velocity) - 1;
    strip.SetHeight(VelocityScale::kStripHeight);
    const auto [left, top, right, bottom] = strip;
    const bool selected = mapping_->GetVelo(velocity);

    if (selected) lib.FillSolidRect(strip, GetLayerColor(velocity, 0));
    if (velocity == held_) {
        lib.FillSolidRect({left, top, left + kHeldBarWidth - 1, bottom}, kHeldColor);
        lib.FillSolidRect({right - kHeldBarWidth + 1, top, right, bottom}, kHeldColor);
    }
    // Drawn last, so that of the bars of a held velocity only a rim two pixels wide stays visible
    // around it.
    if (selected) lib.FillSolidRect(strip.Expanded(-kInnerInset), GetLayerColor(velocity, kInnerGreen));
    lib.SetTextColor(GetTextColor());
    lib.DrawText(std::to_string(velocity), {left, top - kTextOverhang, right, bottom + kTextOverhang});
}

bool XVeloFader::OnMouseDown(int /*x*/, int y, int /*button*/, int /*modifiers*/) {
    if (!mapping_) return false;
    held_ = GetExistingVelo(GetVelocityAt(y));
    // Nothing is within reach, so the velocity under the mouse is marked at once and a click
    // without a drag is enough to add one.
    if (held_ == CMapping::kNone) {
        held_ = GetVelocityAt(y);
        mapping_->SetVelo(held_, true);
    }
    Redraw();
    return true;
}

void XVeloFader::OnMouseMove(int /*x*/, int y, int /*modifiers*/) {
    const bool inside = y > 0 && y < GetLocalRect().bottom;
    const int target = inside ? GetVelocityAt(y) : CMapping::kNone;
    // A velocity that is already marked is passed over, so two never merge: dragging 60 towards a
    // marked 64 leaves it at 63 until the mouse reaches 65.
    if (!mapping_ || target == held_ || mapping_->GetVelo(target)) return;
    mapping_->SetVelo(held_, false);
    mapping_->SetVelo(target, true);
    // Outside the view this becomes kNone, which leaves the velocity removed; coming back in with
    // the button down marks one again.
    held_ = target;
    Redraw();
}

void XVeloFader::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    // Has to come before held_ is cleared, since it carries the value.
    Command(held_, 0);
    held_ = CMapping::kNone;
    Redraw();
}

}  // namespace vorlane
