#include "toolkit/controls/XLed.h"

namespace vorlane {

XLed::XLed(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetBackColor({60, 60, 60});
}

void XLed::SetValue(int value) {
    if (value == value_) return;
    value_ = value;
    Redraw();
}

void XLed::OnDraw(XDrawLib& lib) {
    const XRect face = GetLocalRect().Expanded(-2);
    lib.Fill3dRect(face, value_ != 0 ? onColor_ : offColor_);
    lib.SetTextColor(GetTextColor());
    lib.SetTextJustify(XJustify::kCenter);
    lib.DrawText(GetLabel(), face);
}

}  // namespace vorlane
