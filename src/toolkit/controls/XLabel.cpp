#include "toolkit/controls/XLabel.h"

namespace vorlane {

XLabel::XLabel(XContainer& owner, XRect rect, std::string_view text) : XControl(owner, rect) {
    SetLabel(text);
    SetBackColor(kTransparent);
    SetTextColor({100, 255, 100});
    SetControlClass("XLabel");
}

void XLabel::OnDraw(XDrawLib& lib) {
    lib.SetTextColor(GetTextColor());
    lib.SetTextJustify(XJustify::kLeft);
    lib.DrawText(GetLabel(), GetLocalRect());
}

}  // namespace vorlane
