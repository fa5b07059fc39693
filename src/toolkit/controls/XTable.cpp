/*
 * Keeps the columns and lines of the table, sorts them, and turns keys and mouse events into
 * selection and scrolling. Each line holds one cell per column, which lets HasCell check a cell by
 * the column count alone. Lines are addressed by position, so selection_ and firstVisible_ have to
 * be looked after whenever lines are removed. Choose is the one place that sends a command;
 * SetCurSel by itself only selects and redraws.
 */
#include "toolkit/controls/XTable.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr int kHeaderHeight = 16;

}  // namespace

XTable::XTable(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kWhite);
    SetForeColor({160, 160, 250});
    SetFramColor(kBlack);
}

// Content.

void XTable::AddColumnTxt(std::string_view name, int width, XJustify justify) {
    AddColumn({.name = std::string(name), .width = width, .justify = justify});
}

void XTable::AddColumnInt(std::string_view name, int width, XJustify justify) {
    AddColumn({.name = std::string(name), .width = width, .justify = justify, .holdsNumbers = true});
}

void XTable::AddColumn(t_col column) {
    columns_.push_back(std::move(column));
    // Existing lines get an empty cell for the new column; without it, reading that column would
    // run past the end of their cells.
    for (Line& line : lines_) line.cells.emplace_back();
}

void XTable::DeleteAllColumns() {
    DeleteAllLines();
    columns_.clear();
}

int XTable::HeaderSize() const {
    return columns_.empty() ? 0 : kHeaderHeight;
}

int XTable::AddLine(std::string_view text, int userValue) {
    if (columns_.empty()) return kNoLine;
    const int line = NumberOfLines();
    lines_.push_back({userValue < 0 ? line : userValue, std::vector<Cell>(columns_.size())});
    SetCellTxt(line, 0, text);
    return line;
}

int XTable::AddLine(int value, int userValue) {
    const int line = AddLine(std::to_string(value), userValue);
    // Just one of the two setters takes effect: SetCellTxt ignores a number column and SetCellInt
    // a text column. The first cell thus shows the value in either case, and with no columns both
    // ignore kNoLine.
    SetCellInt(line, 0, value);
    return line;
}

void XTable::DeleteLine(int line) {
    if (!HasLine(line)) return;
    lines_.erase(lines_.begin() + line);
    selection_ = kNoLine;
    // The first visible line may have been the last one, which is now gone.
    firstVisible_ = NearestIndex(firstVisible_, lines_.size());
}

void XTable::DeleteAllLines() {
    lines_.clear();
    selection_ = kNoLine;
    firstVisible_ = 0;
    // No header is marked as sorted any more, but the columns keep their last direction, from
    // which ClickHeader goes on.
    sortedColumn_ = kNoColumn;
}

int XTable::GetLineIndex(int line) const {
    return HasLine(line) ? lines_[line].userValue : -1;
}

void XTable::SetCellTxt(int line, int column, std::string_view text) {
    if (HasCell(line, column) && !columns_[column].holdsNumbers) lines_[line].cells[column].text = text;
}

void XTable::SetCellInt(int line, int column, int value) {
    if (HasCell(line, column) && columns_[column].holdsNumbers) lines_[line].cells[column].number = value;
}

std::string XTable::GetCellText(int line, int column) const {
    if (!HasCell(line, column)) return {};
    const Cell& cell = lines_[line].cells[column];
    if (!columns_[column].holdsNumbers) return cell.text;
    return cell.number != 0 || showZero_ ? std::to_string(cell.number) : std::string();
}

void XTable::Sort(int column, SortOrder order) {
    if (!HasCell(0, column)) return;
    const XWaitCursor busy;
    const bool ascending = order == SortOrder::kAscending;
    sortedColumn_ = column;
    columns_[column].ascending = ascending;

    // Cells compare by text and then by number. As just one of them is ever set, the same
    // comparison suits both kinds of column.
    const auto cellOf = [column](const Line& line) -> const Cell& { return line.cells[column]; };
    if (ascending) {
        std::ranges::stable_sort(lines_, std::ranges::less{}, cellOf);
    } else {
        std::ranges::stable_sort(lines_, std::ranges::greater{}, cellOf);
    }
    if (ascending && !columns_[column].holdsNumbers) {
        const auto hasText = [](const Cell& cell) { return !cell.text.empty(); };
        // Empty texts sort first, and this reverses that leading block. Lines "b", "", "a", ""
        // numbered 0 to 3 sort to 1, 3, 2, 0 and end up as 3, 1, 2, 0.
        std::reverse(lines_.begin(), std::ranges::find_if(lines_, hasText, cellOf));
    }
    Redraw();
}

// Selection and scrolling.

void XTable::SetCurSel(int line) {
    line = std::max(line, kNoLine);
    if (line >= NumberOfLines() || line == selection_) return;
    selection_ = line;
    Redraw();
}

void XTable::ShowLine(int line) {
    if (!HasLine(line)) return;
    const int first = std::clamp(firstVisible_, line - CountLinesThatFit() + 1, line);
    if (first == firstVisible_) return;
    firstVisible_ = first;
    Redraw();
}

int XTable::LinePos(int /*x*/, int y) const {
    return (y - HeaderSize()) / kLineHeight + firstVisible_;
}

int XTable::CountLinesThatFit() const {
    return std::max(1, (GetLocalRect().Height() - HeaderSize()) / kLineHeight);
}

int XTable::GetLastVisibleLine() const {
    // This is -1 for an empty table, which makes the drawing loop end at once.
    return std::min(firstVisible_ + CountLinesThatFit(), NumberOfLines()) - 1;
}

XRect XTable::GetScrollBarRect() const {
    const XRect rect = GetLocalRect();
    return {rect.right - kScrollBarWidth + 1, HeaderSize(), rect.right, rect.bottom};
}

// Pixels of scroll bar per line. Both limits of 1 keep the scale above zero, as OnMouseMove
// divides by it.
float XTable::GetScrollScale() const {
    return static_cast<float>(std::max(1, GetScrollBarRect().Height() - 1)) /
           static_cast<float>(std::max(1, NumberOfLines() - 1));
}

// Input.

void XTable::Choose(int line) {
    SetCurSel(line);
    Command(line, 0);
}

bool XTable::OnKeyDown(int key, int /*modifiers*/) {
    if (key != kKeyUp && key != kKeyDown) return false;
    const int line = selection_ + (key == kKeyUp ? -1 : 1);
    if (HasLine(line)) {
        ShowLine(line);
        Choose(line);
    }
    return true;
}

bool XTable::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    // Tested before the header, and by x alone, so the strip above the scroll bar starts a drag
    // too.
    if (ShowsScrollBar() && x >= GetScrollBarRect().left) {
        dragY_ = y;
        return true;
    }
    if (y < HeaderSize()) {
        ClickHeader(x);
    } else if (const int line = LinePos(x, y); HasLine(line) && line != selection_) {
        // The strip below the last line in view belongs to the next one.
        ShowLine(line);
        Choose(line);
    }
    return false;
}

void XTable::ClickHeader(int x) {
    if (!sortEnabled_) return;
    int column = GetColumnCount() - 1;
    while (column > 0 && GetTextLeft(column) > x) --column;
    // A column starts out as not ascending, so its first click sorts it in ascending order.
    Sort(column, columns_[column].ascending ? SortOrder::kDescending : SortOrder::kAscending);
}

void XTable::OnMouseMove(int /*x*/, int y, int /*modifiers*/) {
    // Moves too small for a line add up, as dragY_ stays where it is.
    const int steps = Truncate(static_cast<float>(y - dragY_) / GetScrollScale());
    if (steps == 0) return;
    dragY_ = y;

    const int linesBelow = NumberOfLines() - 1 - GetLastVisibleLine();
    // Neither bound crosses zero, so a drag stops at the first line and at the last full view.
    const int shift = std::clamp(steps, -firstVisible_, linesBelow);
    if (shift == 0) return;
    firstVisible_ += shift;
    Redraw();
}

}  // namespace vorlane
