/*
 * Draws a row for each program and turns a press into a change of its conversion mark or into a
 * drag, depending on x. Both methods ask CanConvert: a program that fails it is drawn dim and
 * without a box, and a press on it is refused.
 */
#include "app/views/XProgList.h"

#include "project/MyProject.h"

namespace vorlane {
namespace {

constexpr int kBoxColumnWidth = 20;
constexpr int kNameLeft = 24;
constexpr XRect kBox{2, 1, 18, 15};
constexpr XColor kDimColor{80, 80, 100};

}  // namespace

void XProgList::OnDraw(XDrawLib& lib) {
    DrawRows(lib, project_.ProgramCount());
    for (int row = 0; row < project_.ProgramCount(); ++row) {
        const VlpProg& program = *project_.GetProgram(row);
        const bool complete = program.CanConvert();
        DrawRowText(lib, row, kNameLeft, program.GetName(), complete ? kWhite : kDimColor);
        if (!complete) continue;

        const XRect box = kBox.Moved(0, row * kRowHeight);
        lib.DrawRect(box, kDimColor);
        if (program.GetConvert()) lib.DrawCheck(box.left + 2, box.top + 1);
    }
}

bool XProgList::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    // Below the last row there is no program for the index, hence the null test that follows.
    VlpProg* const program = project_.GetProgram(y / kRowHeight);
    if (!program || !program->CanConvert()) return false;
    // The whole column takes the click, not just the box inside it.
    if (x < kBoxColumnWidth) {
        program->SetConvert(!program->GetConvert());
        Redraw();
    } else {
        DragRow(x, y, program->GetName(), kProgramDrag, program->GetIndex());
    }
    return true;
}

}  // namespace vorlane
