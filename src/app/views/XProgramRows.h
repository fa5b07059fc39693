#pragma once

#include <string_view>

#include "toolkit/XControl.h"
#include "util/FourCC.h"

namespace vorlane {

class MyProject;

/// What the two lists of the export window share: a program in each row, and rows that can be dragged.
class XProgramRows : public XControl {
public:
    static constexpr int kRowHeight = 18;
    /// The kinds of drag. The one carries a program's index, the other a position in the key-switch instrument.
    static constexpr int kProgramDrag = FourCC("prog");
    static constexpr int kMemberDrag = FourCC("pmov");

    XProgramRows(XContainer& owner, XRect rect, int command, MyProject& project);

protected:
    /// Draws the lines between the rows, and lets the list scroll over them.
    void DrawRows(XDrawLib& lib, int count);
    static void DrawRowText(XDrawLib& lib, int row, int x, std::string_view text, XColor color);
    /// Takes the point that OnMouseDown got.
    void DragRow(int x, int y, std::string_view text, int type, int data);

    MyProject& project_;
};

}  // namespace vorlane
