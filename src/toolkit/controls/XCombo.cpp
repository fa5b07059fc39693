/*
 * Shows the chosen item or a text of its own beside an arrow, and opens the menu below the box on
 * a press. The value decides between the two texts: setting a label resets it to kNoItem, and
 * picking an item replaces it. Only a pick from the menu sends a command; SetValue just redraws.
 */
#include "toolkit/controls/XCombo.h"

#include <utility>

namespace vorlane {
namespace {

constexpr XColor kArrowBoxColor{220, 220, 220};
constexpr XColor kArrowColor{20, 20, 60};
constexpr XColor kDisabledTextColor{80, 80, 80};
constexpr int kArrowBoxWidth = 12;
constexpr int kArrowRows = 4;

}  // namespace

XCombo::XCombo(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor({50, 50, 80});
    SetTextColor({200, 240, 255});
    SetFramColor({30, 30, 50});
}

void XCombo::SetValue(int index) {
    if (std::exchange(value_, index) != index) Redraw();
}

void XCombo::SetLabel(std::string_view text) {
    XControl::SetLabel(text);
    value_ = kNoItem;
    Redraw();
}

bool XCombo::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    const XRect screen = GetScreenRect();
    // A negative result means that nothing was chosen, and the value stays as it was.
    if (const int index = MenuSelect(menu_, screen.left, screen.bottom + 1); index >= 0) {
        value_ = index;
        Redraw();  // even for the same index, as the items may have changed
        Command(index, 0);
    }
    return true;
}

void XCombo::DrawArrow(XDrawLib& lib) const {
    const XRect local = GetLocalRect();
    const XRect box{local.right - kArrowBoxWidth, local.top + 1, local.right - 1, local.bottom - 1};
    lib.FillSolidRect(box, kArrowBoxColor, 2);

    const int top = box.top + local.Height() / 2 - 2;
    for (int row = 0; row < kArrowRows; ++row) {
        // Each row loses a pixel at both ends, which makes a triangle pointing down. With a box
        // from 88 to 99 the rows run 90 to 97, 91 to 96, 92 to 95 and 93 to 94.
        lib.DrawLines({{box.left + 2 + row, top + row}, {box.right - 2 - row, top + row}}, kArrowColor);
    }
}

void XCombo::OnDraw(XDrawLib& lib) {
    DrawArrow(lib);

    XRect area = GetLocalRect();
    area.right -= kArrowBoxWidth;
    // Keeps a long text from running over the arrow.
    lib.SetClipping(area);
    lib.SetTextColor(IsEnabled() ? GetTextColor() : kDisabledTextColor);
    if (value_ == kNoItem && !labelColor_.IsTransparent()) lib.SetTextColor(labelColor_);
    lib.SetTextJustify(XJustify::kLeft);
    lib.DrawText(GetText(), area);
}

}  // namespace vorlane
