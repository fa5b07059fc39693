/*
 * Works out where headers, cell texts and the scroll bar lie, and paints them. OnDraw goes from
 * the sunken edge over the headers and visible lines to the scroll bar. The positions are derived
 * from the column widths and the scrolling state at each call, so nothing has to be updated when
 * those change. ClickHeader uses GetTextLeft as well, which ties clicks to what is drawn.
 */
#include "toolkit/controls/ControlSupport.h"
#include "toolkit/controls/XTable.h"

namespace vorlane {
namespace {

constexpr XColor kHeaderColor{180, 180, 200};
constexpr XColor kSortedHeaderColor{180, 180, 250};
constexpr XColor kHeaderOutlineColor{60, 60, 60};
constexpr XColor kSortArrowColor{140, 140, 180};
constexpr XColor kScrollBarColor{80, 80, 100};
constexpr XColor kThumbColor{140, 140, 255};

/// Three steps, each two pixels thick, that narrow upwards for an ascending sort.
void DrawSortArrow(XDrawLib& lib, XRect header, bool ascending) {
    constexpr int kRows = 6;
    for (int row = 0; row < kRows; ++row) {
        const int y = header.top + 8 + (ascending ? 2 - row : row - 2);
        // Rows 0 to 5 are inset by 0, 0, 1, 1, 2, 2, so the lines span 6, 4 and 2 pixels.
        const int inset = row / 2;
        lib.DrawLines({{header.right - 9 + inset, y}, {header.right - 3 - inset, y}}, kSortArrowColor);
    }
}

}  // namespace

XRect XTable::GetHeaderRect(int column) const {
    // Needs at least one column, as front() on an empty list is undefined.
    XRect header{0, 0, columns_.front().width, HeaderSize() - 1};
    for (int next = 1; next <= column; ++next) {
        // Neighbours overlap by one pixel and so share an outline: widths 50 and 40 give 0 to 50
        // and 49 to 90.
        header.left = header.right - 1;
        header.right += columns_[next].width;
    }
    if (column == GetColumnCount() - 1) header.right = GetLocalRect().right;
    return header;
}

/// For the column after the last, where the room for text ends.
int XTable::GetTextLeft(int column) const {
    if (column < GetColumnCount()) return GetHeaderRect(column).left + 2;
    return GetLocalRect().right - (ShowsScrollBar() ? kScrollBarWidth : 0);
}

void XTable::OnDraw(XDrawLib& lib) {
    XRect body = GetLocalRect();
    body.top = HeaderSize();
    DrawSunkenEdge(lib, *this, body);

    for (int column = 0; column < GetColumnCount(); ++column) DrawHeader(lib, column);
    for (int line = firstVisible_; line <= GetLastVisibleLine(); ++line) DrawLine(lib, line);
    if (ShowsScrollBar()) DrawScrollBar(lib);
}

void XTable::DrawHeader(XDrawLib& lib, int column) const {
    XRect header = GetHeaderRect(column);
    lib.FillSolidRect(header, column == sortedColumn_ ? kSortedHeaderColor : kHeaderColor, 2);
    lib.DrawRect(header, kHeaderOutlineColor);

    // Only the left side moves; the sort arrow below is placed from the right side.
    header.left = GetTextLeft(column);
    lib.SetTextColor(kBlack);
    lib.SetTextJustify(XJustify::kLeft);
    lib.DrawText(columns_[column].name, header);
    if (column == sortedColumn_) DrawSortArrow(lib, header, columns_[column].ascending);
}

void XTable::DrawLine(XDrawLib& lib, int line) const {
    const int y = HeaderSize() + 2 + (line - firstVisible_) * kLineHeight;
    const bool selected = line == selection_;
    if (selected) lib.FillSolidRect({1, y - 1, GetTextLeft(GetColumnCount()), y + kLineHeight - 2}, GetForeColor());

    lib.SetTextColor(selected ? GetForeColor().Inverse() : GetTextColor());
    for (int column = 0; column < GetColumnCount(); ++column) {
        const std::string text = GetCellText(line, column);
        const int left = GetTextLeft(column);
        // The room left beside the text. If 40 pixels are spare, centred text moves by 20 and
        // right-aligned text by 36. Text wider than its column makes this negative, which can
        // shift such text to the left.
        const int spare = GetTextLeft(column + 1) - left - lib.DrawTextSize(text).Width();
        switch (columns_[column].justify) {
            case XJustify::kLeft: lib.DrawText(text, left, y); break;
            case XJustify::kCenter: lib.DrawText(text, left + spare / 2, y); break;
            case XJustify::kRight: lib.DrawText(text, left + spare - 4, y); break;
        }
    }
}

void XTable::DrawScrollBar(XDrawLib& lib) const {
    const XRect bar = GetScrollBarRect();
    lib.FillSolidRect(bar, kScrollBarColor);
    lib.DrawRect(bar, kBlack);

    const auto rowOf = [&](int line) { return bar.top + Truncate(GetScrollScale() * static_cast<float>(line)); };
    XRect thumb{bar.left, rowOf(firstVisible_), bar.right, rowOf(GetLastVisibleLine())};
    // However long the list is, something of the thumb must be left inside its margin.
    constexpr int kLeastHeight = 8;
    // Near the end of a long list the top has to move up first, or the enlarged thumb would stick
    // out below the bar.
    thumb.top = std::min(thumb.top, bar.bottom - kLeastHeight + 1);
    thumb.SetHeight(std::max(thumb.Height(), kLeastHeight));
    lib.FillSolidRect(thumb.Expanded(-2), kThumbColor, 1);
}

}  // namespace vorlane
