/*
 * Draws a box with an optional tick and a label, and flips the state on a mouse press. The box
 * sits at the bottom left, and the label starts level with its top.
 */
#include "toolkit/controls/XCheckBox.h"

namespace vorlane {
namespace {

constexpr int kBoxSize = 15;
constexpr int kLabelLeft = 20;

}  // namespace

XCheckBox::XCheckBox(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kTransparent);
    SetTextColor(kWhite);
    SetForeColor({0, 255, 0});
    SetControlClass("XCheckBox");
    // Without a background of its own, it takes the parent's to wipe the mark away.
    if (GetBackColor().IsTransparent()) SetTransparent();
}

void XCheckBox::SetValue(bool checked) {
    checked_ = checked;
    Redraw();
}

void XCheckBox::OnDraw(XDrawLib& lib) {
    const int bottom = GetLocalRect().bottom;
    // With a bottom of 20, the box covers rows 5 to 19.
    const XRect box{0, bottom - kBoxSize, kBoxSize - 1, bottom - 1};
    lib.DrawRect(box, kBlack);
    lib.DrawRect(box.Expanded(-1), kBlack);

    if (checked_) {
        XRegn mark{{0, -1}, {8, -9}, {11, -6}, {0, 5}, {-6, -1}, {-3, -4}, {0, -1}};
        // The points lie around (0, 0), which moves to the middle of the box. The tick sticks out
        // on the right as far as column 7 + 11 = 18, just short of the label.
        mark.Offset(box.left + kBoxSize / 2, box.top + kBoxSize / 2);
        lib.FillRegn(mark, GetForeColor());
        lib.DrawRegn(mark, kBlack);
    }
    lib.SetTextColor(GetTextColor());
    lib.DrawText(GetLabel(), kLabelLeft, box.top);
}

bool XCheckBox::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    // Flipped before the command, which has to carry the new state.
    SetValue(!checked_);
    Command(checked_ ? 1 : 0, 0);
    return false;
}

}  // namespace vorlane
