/*
 * Fills a part of the control from the left in proportion to the value, then writes the label over
 * it. SetValue stores what it is given, and the fraction is worked out anew at each drawing.
 */
#include "toolkit/controls/XProgress.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr XColor kBarColor{250, 50, 50};

}  // namespace

XProgress::XProgress(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetForeColor({200, 0, 0});
    SetFramColor({160, 160, 160});
    SetBackColor({0, 0, 120});
    SetTextColor({255, 255, 220});
    SetControlClass("XProgress");
}

void XProgress::SetValue(float value) {
    value_ = value;
    Redraw();
}

void XProgress::OnDraw(XDrawLib& lib) {
    if (const float fraction = FractionOfRange(value_, 0.0, maximum_); fraction > 0.0f) {
        XRect bar = GetLocalRect().Expanded(-2);
        // An inner width of 196 and a fraction of 0.25 give a bar of 49 pixels.
        bar.right = bar.left + Truncate(static_cast<float>(bar.Width()) * fraction);
        if (picture_.Exist()) {
            lib.FillSolidRect(bar, GetForeColor());
        } else {
            lib.Fill3dRect(bar, kBarColor);
        }
    }
    lib.SetTextColor(GetTextColor());
    lib.SetTextJustify(XJustify::kCenter);
    lib.DrawText(GetLabel(), GetLocalRect());
}

}  // namespace vorlane
