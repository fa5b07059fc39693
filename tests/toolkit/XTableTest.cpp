/*
 * Tests a table with a header, selectable lines, a scroll bar and sorting. The fixture adds a text
 * and a number column, and AddLines gives each line its number as user value, so that UserValues
 * shows where lines went after sorting or deleting. ClickRow counts from the top of the view,
 * while selection and commands use line numbers; the two differ as soon as the table is scrolled.
 * TopLine tells them apart by asking which line is at the first row.
 */
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "support/toolkit/ToolkitTest.h"
#include "toolkit/controls/XTable.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

/// Ten lines fit below the header.
class Table : public ToolkitTest {
protected:
    static constexpr int kId = 7;
    static constexpr int kScrollBarX = 192;
    static constexpr XColor kThumb{140, 140, 255};

    Table() {
        table->AddColumnTxt("Name", 100, XJustify::kLeft);
        table->AddColumnInt("Size", 60, XJustify::kRight);
        window.Show();
    }

    void AddLines(int count) {
        for (int line = 0; line < count; ++line) table->AddLine(line);
        table->Redraw();
    }
    // Lines are 14 pixels high, so adding 7 aims at the middle of one.
    void ClickRow(int row) { Click(*table, 50, table->HeaderSize() + 14 * row + 7); }
    int TopLine() const { return table->LinePos(0, table->HeaderSize()); }
    std::vector<int> UserValues() const {
        std::vector<int> values;
        for (int line = 0; line < table->NumberOfLines(); ++line) values.push_back(table->GetLineIndex(line));
        return values;
    }

    XTable* table = window.Add<XTable>({10, 50, 209, 209}, kId);
};

TEST_F(Table, ReportsAndHighlightsANewSelection) {
    AddLines(3);
    for (const int row : {1, 1, 5}) ClickRow(row);
    // The second click hits the line already selected and the third falls below the last of three
    // lines, so neither is reported.
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 1, 0}}));
    EXPECT_EQ(Screenshot(*table).BoundsOf(table->GetForeColor()), XRect(1, 31, 198, 44));

    for (const int key : {kKeyUp, kKeyUp, kKeyDown, kKeyDown, kKeyDown, kKeyLeft}) PressKey(window, key);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}, {kId, 1, 0}, {kId, 2, 0}}));
    // Up and Down are used up by the table even at its ends; a key it has no use for goes on to
    // the window.
    EXPECT_THAT(window.TakeKeys(), ElementsAre(kKeyLeft));

    table->SetCurSel(XTable::kNoLine);
    PressKey(window, kKeyUp);
    PressKey(window, kKeyDown);
    EXPECT_EQ(window.TakeCommands(), (SentList{{kId, 0, 0}}));
}

TEST_F(Table, ScrollsToKeepTheSelectionInView) {
    AddLines(30);
    ClickRow(9);
    EXPECT_EQ(TopLine(), 0);
    PressKey(window, kKeyDown);
    EXPECT_EQ(TopLine(), 1);

    table->ShowLine(table->AddLine("new"));
    EXPECT_EQ(TopLine(), 21);
    table->ShowLine(4);
    ClickRow(0);
    PressKey(window, kKeyUp);
    EXPECT_EQ(TopLine(), 3);
    EXPECT_EQ(table->GetCurSel(), 3);
}

TEST_F(Table, ScrollsWithItsBarAndStopsAtTheEnds) {
    AddLines(30);
    PressMouse(*table, kScrollBarX, 30);
    // The drag counts from the press at y = 30: 4 pixels are less than a line, 6 make one and 26
    // make five. Far past the ends it stops at 30 - 10 = 20 and at 0.
    for (const auto& [y, top] : {std::pair{32, 0}, {34, 0}, {36, 1}, {56, 5}, {230, 20}, {-40, 0}}) {
        MoveMouse(*table, kScrollBarX, y);
        EXPECT_EQ(TopLine(), top) << y;
    }
    ReleaseMouse(*table, kScrollBarX, -40);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

TEST_F(Table, KeepsAThumbForAVeryLongList) {
    // Ten of 5000 lines are a 500th of the bar, less than a pixel, so a thumb drawn strictly to
    // scale would vanish.
    AddLines(5000);
    for (const int line : {0, 2500, 4999}) {
        table->ShowLine(line);
        EXPECT_GT(Screenshot(*table).Count(kThumb), 0) << line;
    }
}

TEST_F(Table, SortsByTheHeaderClickedAscendingAndDescendingInTurn) {
    // The sizes hold both ends of int, where comparing by subtraction would overflow, and 9 with
    // 10, which would sort the other way round as text.
    for (const auto& [name, size] : {std::pair{"b", 10}, {"a", INT_MAX}, {"", 9}, {"b", INT_MIN}, {"", 0}}) {
        table->SetCellInt(table->AddLine(name), 1, size);
    }
    Click(*table, 50, 8);
    // Sorting is not enabled yet, so a click on the header leaves the order alone.
    EXPECT_THAT(UserValues(), ElementsAre(0, 1, 2, 3, 4));

    table->EnableSort(true);
    Click(*table, 50, 8);
    EXPECT_THAT(UserValues(), ElementsAre(4, 2, 1, 0, 3));
    Click(*table, 50, 8);
    EXPECT_THAT(UserValues(), ElementsAre(0, 3, 1, 4, 2));
    Click(*table, 150, 8);
    // A click on another column starts again in ascending order: INT_MIN, 0, 9, 10, INT_MAX.
    EXPECT_THAT(UserValues(), ElementsAre(3, 4, 2, 0, 1));
    EXPECT_EQ(window.TakeCommands(), SentList{});

    // Position 1 now holds the line with user value 4, whose size is 0.
    EXPECT_EQ(table->GetCellText(1, 1), "0");
    table->HideZero();
    EXPECT_EQ(table->GetCellText(1, 1), "");
}

TEST_F(Table, StillShowsWhatIsLeftAfterDeletingFromAScrolledView) {
    AddLines(30);
    table->ShowLine(29);
    table->SetCurSel(25);
    while (table->NumberOfLines() > 1) table->DeleteLine(0);
    table->Redraw();
    // The selected line is among those deleted, and the selection must not pass to the line that
    // takes its index.
    EXPECT_EQ(table->GetCurSel(), XTable::kNoLine);

    ClickRow(0);
    // The view had been scrolled to the end, so it has to move back for the first row to show the
    // one line left.
    EXPECT_EQ(table->GetLineIndex(table->GetCurSel()), 29);
}

TEST_F(Table, IgnoresLinesAndColumnsThatItDoesNotHave) {
    table->AddLine("only", 7780);
    table->AddColumnTxt("Late", 20, XJustify::kCenter);
    // With the late column there are columns 0 to 2, so 3 is the first index past the end.
    for (const int index : {-2, 3}) {
        table->DeleteLine(index);
        table->SetCurSel(index);
        table->ShowLine(index);
        table->SetCellTxt(index, 0, "x");
        table->SetCellTxt(0, index, "x");
        table->Sort(index, XTable::SortOrder::kAscending);
        EXPECT_EQ(table->GetCellText(0, index), "");
        EXPECT_EQ(table->GetLineIndex(index), -1);
    }
    EXPECT_THAT(UserValues(), ElementsAre(7780));
    // The line is older than this column and has no text for it, which reads as empty.
    EXPECT_EQ(table->GetCellText(0, 2), "");
    EXPECT_EQ(table->GetCurSel(), XTable::kNoLine);

    table->EnableSort(true);
    table->DeleteAllColumns();
    // A table without columns takes no line and says so with kNoLine.
    EXPECT_EQ(table->AddLine("none"), XTable::kNoLine);
    table->Redraw();
    Click(*table, 50, 8);
    EXPECT_EQ(window.TakeCommands(), SentList{});
}

}  // namespace
}  // namespace vorlane::test
