/*
 * Lists the programs of the key-switch instrument and changes it by drag and drop. A press starts
 * dragging a row, OnXDrag decides what may land here, and OnXDrop applies the same test again
 * before it touches the instrument. The meaning of the dragged number depends on the type: a row's
 * position for kMemberDrag, a program for kProgramDrag.
 */
#include "app/views/XInstList.h"

#include "project/MyProject.h"
#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kRangeLeft = 4;
constexpr int kNameLeft = 46;
constexpr int kHintMargin = 10;
constexpr XColor kRangeColor{255, 255, 0};
constexpr XColor kHintColor{200, 200, 160};

std::string RangeText(const MyInst& instrument, int position) {
    const auto [low, high] = instrument.GetRange(position);
    // Without a control in use, the low end alone is shown, as a note name; otherwise both ends
    // appear as numbers, such as [0-63].
    return instrument.GetControl() == MyInst::kUnused ? "[" + NoteName(low) + "]" : Format("[%d-%d]", low, high);
}

}  // namespace

void XInstList::OnDraw(XDrawLib& lib) {
    const MyInst& instrument = project_.GetInstrument();
    DrawRows(lib, instrument.ProgramCount());
    for (int row = 0; row < instrument.ProgramCount(); ++row) {
        DrawRowText(lib, row, kRangeLeft, RangeText(instrument, row), kRangeColor);
        DrawRowText(lib, row, kNameLeft, project_.ProgramName(instrument.GetProgram(row)), kWhite);
    }
    if (instrument.ProgramCount() > 0) return;
    lib.SetTextColor(kHintColor);
    lib.DrawTextBox("Drag and Drop some Programs here to create a Key Switch Instrument.",
                    GetLocalRect().Expanded(-kHintMargin));
}

bool XInstList::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    const MyInst& instrument = project_.GetInstrument();
    const int row = y / kRowHeight;
    if (row >= instrument.ProgramCount()) return false;
    DragRow(x, y, project_.ProgramName(instrument.GetProgram(row)), kMemberDrag, row);
    return true;
}

bool XInstList::OnXDrag(int /*x*/, int /*y*/, int type, int data) {
    // Rows of the list may always land, but a program that the instrument already has is refused,
    // so a drop cannot add it twice.
    return type == kMemberDrag || (type == kProgramDrag && !project_.GetInstrument().HasProgram(data));
}

void XInstList::OnXDrop(int x, int y, int type, int data) {
    if (!OnXDrag(x, y, type, data)) return;
    MyInst& instrument = project_.GetInstrument();
    if (type == kProgramDrag) {
        instrument.AddProgram(data);
        Command(kDropped, type);
    } else {
        // The scroll position turns the height in the view into one in the whole list. Only the
        // two rows trade places, those between them stay, and no command is sent.
        instrument.Swap(data, NearestIndex((y + GetScrollPosition()) / kRowHeight, instrument.ProgramCount()));
    }
    Redraw();
}

}  // namespace vorlane
