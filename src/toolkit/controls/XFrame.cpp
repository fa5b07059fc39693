#include "toolkit/controls/XFrame.h"

namespace vorlane {
namespace {

constexpr XColor kBandColor{40, 40, 50};
constexpr XColor kTitleColor{250, 250, 240};

}  // namespace

XFrame::XFrame(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor({160, 160, 160});
    SetControlClass("XFrame");
}

void XFrame::OnDraw(XDrawLib& lib) {
    const XRect rect = GetLocalRect();
    if (!GetLabel().empty()) {
        // Two rectangles across each other make a band with cut corners.
        lib.FillSolidRect({3, 4, rect.right - 3, 15}, kBandColor);
        lib.FillSolidRect({4, 3, rect.right - 4, 16}, kBandColor);
    }
    if (const XControl* const parent = GetParent()) lib.DrawFrame(rect, parent->GetBackColor(), true);

    lib.SetTextColor(kTitleColor);
    lib.DrawText(GetLabel(), 7, 5);
}

}  // namespace vorlane
