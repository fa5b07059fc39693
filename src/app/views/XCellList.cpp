/*
 * Draws a grid of equal cells and turns a click into a cell number. The base class does the
 * drawing and the hit test, and its subclasses decide which cells are available and what their
 * captions say. A click changes nothing here: the highlight moves when SetValue is called.
 */
#include "app/views/XCellList.h"

#include <string>

#include "project/MyProject.h"

namespace vorlane {
namespace {

constexpr XColor kBackColor{240, 240, 220};
constexpr XColor kLineColor{80, 80, 80};
constexpr XColor kSelectedColor{180, 180, 250};
constexpr XColor kUnavailableColor{100, 100, 100};
constexpr XColor kUnavailableTextColor{160, 160, 160};

constexpr int kPatchColumns = 4;
constexpr int kPatchRows = 32;
constexpr XPoint kPatchNameOffset{2, 4};

}  // namespace

XCellList::XCellList(XContainer& owner, XRect rect, int command, int columns, int rows)
    : XControl(owner, rect, command), columns_(columns), rows_(rows) {
    SetBackColor(kBackColor);
    SetFramColor(kLineColor);
}

void XCellList::SetValue(int cell) {
    selected_ = cell;
    Redraw();
}

XRect XCellList::GetCellRect(int cell) const {
    // The division drops the remainder: a view 403 wide with 4 columns gets cells of 100, and the
    // last 3 pixels belong to no cell.
    const int width = GetLocalRect().Width() / columns_;
    const int height = GetLocalRect().Height() / rows_;
    // With 32 rows, cell 33 lands in column 33 / 32 = 1 and row 33 % 32 = 1.
    return XRect(0, 0, width - 1, height - 1).Moved(cell / rows_ * width, cell % rows_ * height);
}

void XCellList::OnDraw(XDrawLib& lib) {
    for (int cell = 0; cell < columns_ * rows_; ++cell) {
        const XRect rect = GetCellRect(cell);
        // Tested before the selection, so a selected cell that is not available still shows grey.
        if (!IsAvailable(cell)) {
            lib.FillSolidRect(rect, kUnavailableColor);
        } else if (cell == selected_) {
            // The face leaves out its last row and column.
            lib.FillAquaRect({rect.left, rect.top, rect.right + 1, rect.bottom + 1}, kSelectedColor);
        }
        lib.SetTextColor(IsAvailable(cell) ? kBlack : kUnavailableTextColor);
        DrawCaption(lib, cell, rect);
    }

    const XRect local = GetLocalRect();
    for (int column = 1; column < columns_; ++column) {
        const int x = GetCellRect(column * rows_).left;
        lib.DrawLines({{x, local.top}, {x, local.bottom}}, kLineColor);
    }
    for (int row = 1; row < rows_; ++row) {
        const int y = GetCellRect(row).top;
        lib.DrawLines({{local.left, y}, {local.right, y}}, kLineColor);
    }
}

bool XCellList::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    const int column = x / GetCellRect(0).Width();
    const int row = y / GetCellRect(0).Height();
    // The test drops clicks on the pixels left over beyond the last column or row. Availability is
    // not tested, so the window also hears of clicks on greyed cells.
    if (column < columns_ && row < rows_) Command(column * rows_ + row, 0);
    return false;
}

XListPatch::XListPatch(XContainer& owner, XRect rect, int command, const MyProject& project)
    : XCellList(owner, rect, command, kPatchColumns, kPatchRows), project_(project) {
    SetTextFont(XFont::kSmall);
}

bool XListPatch::IsAvailable(int cell) const {
    // The cells after the last patch are greyed but still get a caption, so PatchName is asked for
    // every cell from 0 to 127.
    return cell < project_.PatchCount();
}

void XListPatch::DrawCaption(XDrawLib& lib, int cell, XRect rect) const {
    lib.DrawText(project_.PatchName(cell), rect.left + kPatchNameOffset.x, rect.top + kPatchNameOffset.y);
}

XListChannel::XListChannel(XContainer& owner, XRect rect, int command, const MyProject& project)
    : XCellList(owner, rect, command, kMidiChannels, 1), project_(project) {
    SetTextFont(XFont::kBold);
}

bool XListChannel::IsAvailable(int cell) const {
    // With a single row the cell is the column, and it serves as the channel's index from 0; the
    // caption adds 1.
    return project_.settings.midi.channels[cell];
}

void XListChannel::DrawCaption(XDrawLib& lib, int cell, XRect rect) const {
    lib.DrawText(std::to_string(cell + 1), rect);
}

}  // namespace vorlane
