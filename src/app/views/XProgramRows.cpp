/*
 * Gives the program lists their common row geometry: lines, text and the outline of a dragged row
 * all derive from kRowHeight. DrawRows also sets the scrollable size, so it has to run whenever
 * the number of rows may have changed.
 */
#include "app/views/XProgramRows.h"

#include "toolkit/XWindow.h"

namespace vorlane {
namespace {

constexpr XColor kBackColor{0, 0, 50};
constexpr XColor kLineColor{50, 50, 70};
constexpr int kTextTop = 3;

}  // namespace

XProgramRows::XProgramRows(XContainer& owner, XRect rect, int command, MyProject& project)
    : XControl(owner, rect, command), project_(project) {
    SetBackColor(kBackColor);
}

void XProgramRows::DrawRows(XDrawLib& lib, int count) {
    SetFullSize(GetLocalRect().Width(), count * kRowHeight);
    for (int row = 1; row <= count; ++row) {
        // The line takes the last pixel of the row above, so row 1 starts at 18 and its upper line
        // is at 17.
        const int y = row * kRowHeight - 1;
        lib.DrawLines({{0, y}, {GetLocalRect().right, y}}, kLineColor);
    }
}

void XProgramRows::DrawRowText(XDrawLib& lib, int row, int x, std::string_view text, XColor color) {
    lib.SetTextColor(color);
    lib.DrawText(text, x, row * kRowHeight + kTextTop);
}

void XProgramRows::DragRow(int x, int y, std::string_view text, int type, int data) {
    // The point counts from the top of the whole list, the outline from the top of the visible
    // part. With y 40 and a scroll position of 10, the row starts at 36 and the outline at 26.
    const int top = y - y % kRowHeight - GetScrollPosition();
    const XRect outline{0, top, GetLocalRect().right, top + kRowHeight - 1};
    GetWindow().XDragStart(*this, x, y - GetScrollPosition(), outline, text, type, data);
}

}  // namespace vorlane
