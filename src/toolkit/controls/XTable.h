#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A scrolling list with a header of text and number columns. Selecting another line with the mouse or the arrow keys
/// sends Command(line, 0).
///
/// A line is named by its place from the top, which sorting changes; its user value stays with it. Lines and columns
/// that do not exist are ignored. Changing the content does not redraw.
class XTable : public XControl {
public:
    static constexpr int kNoLine = -1;

    enum class SortOrder { kAscending, kDescending };

    XTable(XContainer& owner, XRect rect, int command);

    /// The last column reaches the right edge, whatever its width.
    void AddColumnTxt(std::string_view name, int width, XJustify justify);
    void AddColumnInt(std::string_view name, int width, XJustify justify);
    /// Deletes the lines as well.
    void DeleteAllColumns();
    int HeaderSize() const;

    /// Appends a line with its first cell filled in and returns its index, or kNoLine while there are no columns. A
    /// negative user value stands for that index.
    int AddLine(std::string_view text, int userValue = -1);
    int AddLine(int value, int userValue = -1);
    /// These two clear the selection.
    void DeleteLine(int line);
    void DeleteAllLines();
    int NumberOfLines() const { return static_cast<int>(lines_.size()); }
    /// The line's user value, or -1.
    int GetLineIndex(int line) const;

    /// Each is for its kind of column only.
    void SetCellTxt(int line, int column, std::string_view text);
    void SetCellInt(int line, int column, int value);
    /// What the cell shows.
    std::string GetCellText(int line, int column) const;
    /// Leaves number cells that hold 0 empty.
    void HideZero() { showZero_ = false; }

    int GetCurSel() const { return selection_; }
    /// Selects a line, or with kNoLine none, and redraws.
    void SetCurSel(int line);
    /// Scrolls just far enough for the line to be seen, and then redraws.
    void ShowLine(int line);
    /// The index that a line at the point has, or would have.
    int LinePos(int x, int y) const;

    /// Lets a click on a header sort by that column, ascending and descending in turn.
    void EnableSort(bool enabled) { sortEnabled_ = enabled; }
    /// Equal lines keep their order, except that those without text rise to the top in reverse. The selection keeps its
    /// place from the top. Redraws.
    void Sort(int column, SortOrder order);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnKeyDown(int key, int modifiers) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;

private:
    static constexpr int kNoColumn = -1;
    static constexpr int kLineHeight = 14;
    static constexpr int kScrollBarWidth = 15;

    struct t_col {
        std::string name;
        int width = 0;
        XJustify justify = XJustify::kLeft;
        bool holdsNumbers = false;
        bool ascending = false;  ///< The direction of the last sort by this column.
    };

    /// Only the field that suits the column is ever set.
    struct Cell {
        std::string text;
        int number = 0;

        auto operator<=>(const Cell&) const = default;
    };

    struct Line {
        int userValue = 0;
        std::vector<Cell> cells;
    };

    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    bool HasLine(int line) const { return line >= 0 && line < NumberOfLines(); }
    bool HasCell(int line, int column) const { return HasLine(line) && column >= 0 && column < GetColumnCount(); }
    void AddColumn(t_col column);
    void Choose(int line);
    void ClickHeader(int x);

    int CountLinesThatFit() const;
    int GetLastVisibleLine() const;
    bool ShowsScrollBar() const { return firstVisible_ > 0 || GetLastVisibleLine() < NumberOfLines() - 1; }
    XRect GetScrollBarRect() const;
    float GetScrollScale() const;
    XRect GetHeaderRect(int column) const;
    int GetTextLeft(int column) const;

    void DrawHeader(XDrawLib& lib, int column) const;
    void DrawLine(XDrawLib& lib, int line) const;
    void DrawScrollBar(XDrawLib& lib) const;

    std::vector<t_col> columns_;
    std::vector<Line> lines_;
    int sortedColumn_ = kNoColumn;
    int selection_ = kNoLine;
    int firstVisible_ = 0;
    int dragY_ = 0;  ///< Where the mouse was at the last step of scrolling.
    bool showZero_ = true;
    bool sortEnabled_ = false;
};

}  // namespace vorlane
