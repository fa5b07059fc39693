/*
 * Draws a program's samples as zones by key and velocity, and lets the mouse select zones or drop
 * a file on one. Drawing, clicks, the rubber band and drags each take a fresh grid from LayOut, so
 * they agree on where a zone lies. The selection is a block of keys and velocities, from which the
 * flags in the samples are derived. Without a program, an invitation is drawn instead and the
 * mouse has no effect.
 */
#include "app/views/XKeymap.h"

#include <algorithm>
#include <utility>

#include "app/views/ZoneGrid.h"
#include "project/VlpProg.h"
#include "toolkit/CDropList.h"

namespace vorlane {
namespace {

constexpr int kNone = CMapping::kNone;

constexpr XColor kVelocityLineColor{60, 60, 80};
constexpr XColor kUnrecordedColor{120, 120, 140};
constexpr XColor kRecordedColor{130, 150, 220};
constexpr XColor kLoopedColor{100, 100, 255};
constexpr XColor kSelectionColor{255, 255, 0};
constexpr XColor kDropTargetColor{255, 0, 0};
constexpr XColor kRecordedPointColor{200, 200, 0};
constexpr XColor kInvitationBackColor{0, 0, 60};
constexpr XColor kInvitationTextColor{160, 160, 200};

/// The rows get brighter step by step, and the lowest is this many steps from black.
constexpr int kLowestRowBrightness = 3;

bool IsZone(CMapping::Cell cell) {
    return cell.key >= 0 && cell.velocity >= 0;
}

// Both ends belong to the range, so a block made from a single key has low equal to high.
bool Contains(CMapping::Range range, int value) {
    return range.low <= value && value <= range.high;
}

}  // namespace

XKeymap::XKeymap(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    EnableRubberBand();
    SetBackColor(kBlack);
    SetFramColor(kBlack);
}

// Does not redraw, so the new highlight shows at the next drawing.
void XKeymap::Hilite(int key, int velocity, XColor color) {
    highlight_ = {key, velocity};
    highlightColor_ = color;
}

// Needs a program, which callers check first. Both ranges are updated before the grid is built,
// because the grid is laid out from the mapping.
ZoneGrid XKeymap::LayOut() {
    program_->UpdateKeyRange();
    program_->UpdateVelRange();
    return {program_->GetMapping(), GetLocalRect(), zoom_};
}

// The selection

void XKeymap::Select(int key, int velocity) {
    // A negative key or velocity clears the selection.
    SetSelection(IsZone({key, velocity}) ? std::optional(Block{{key, key}, {velocity, velocity}}) : std::nullopt);
}

void XKeymap::SetSelection(std::optional<Block> selection) {
    selection_ = selection;
    if (program_) MarkSelectedSamples();  // a hidden map is not drawn
    Redraw();
}

bool XKeymap::IsSelected(Cell cell) const {
    return selection_ && Contains(selection_->keys, cell.key) && Contains(selection_->velocities, cell.velocity);
}

// Writes the flag of every sample in the mapping, not just of those in the block, so that marks
// from an earlier selection go away. Needs a program.
void XKeymap::MarkSelectedSamples() {
    for (const Cell cell : program_->GetMapping().Cells()) {
        program_->GetSample(cell.key, cell.velocity).SetSelected(IsSelected(cell));
    }
}

int XKeymap::SelectCount() const {
    if (!program_) return 0;
    const auto isSelected = [this](Cell cell) { return IsSelected(cell); };
    return static_cast<int>(std::ranges::count_if(program_->GetMapping().Cells(), isSelected));
}

int XKeymap::GetSelectedCount() const {
    // Here -1 stands for a hidden map, as opposed to 0 for a map with nothing selected.
    return program_ ? SelectCount() : -1;
}

int XKeymap::GetNextSelectedNote(int key) const {
    if (!program_ || !selection_) return kNone;
    // The search starts no lower than just before the block. With keys 60 to 64 selected and a key
    // of 0 it starts from 59, so that 60 itself can be found. Passing each result back in walks
    // through the block until kNone.
    const int next = program_->GetNextKey(std::max(key, selection_->keys.low - 1));
    return Contains(selection_->keys, next) ? next : kNone;
}

int XKeymap::GetNextSelectedVelo(int velocity) const {
    if (!program_ || !selection_) return kNone;
    const int next = program_->GetNextVel(std::max(velocity, selection_->velocities.low - 1));
    return Contains(selection_->velocities, next) ? next : kNone;
}

void XKeymap::DeleteSelectedSamples(bool withFiles) {
    if (!program_) return;
    for (const Cell cell : program_->GetMapping().Cells()) {
        // The block stays selected after its samples are deleted.
        if (IsSelected(cell)) program_->DeleteSample(cell.key, cell.velocity, withFiles);
    }
    Redraw();
}

void XKeymap::OnMouseUp(int x, int y, int /*button*/) {
    if (!program_) return;
    const auto [key, velocity] = LayOut().GetCellAt(x, y);
    // The command goes out before the selection changes, so its handler still sees the old one.
    // SetSelection checks program_ again, which covers a handler that hides the map.
    Command(key, velocity);
    Select(key, velocity);
}

void XKeymap::OnRubberBand(XRect band) {
    if (!program_) return;
    const ZoneGrid grid = LayOut();
    const std::optional keys = grid.GetKeysIn(band);
    // A band that touches no key clears the selection.
    SetSelection(keys ? std::optional(Block{*keys, grid.GetVelocitiesIn(band)}) : std::nullopt);
}

// Files from another program

bool XKeymap::OnDrag(int x, int y) {
    const Cell cell = program_ ? LayOut().GetCellAt(x, y) : Cell{};
    // A cell with only a key or only a velocity is replaced by the empty one. Otherwise moving
    // about outside the zones would look like a change of target and redraw each time.
    SetDropTarget(IsZone(cell) ? cell : Cell{});
    return IsZone(cell);
}

void XKeymap::OnDrop(const CDropList& files, int /*x*/, int /*y*/) {
    // The file goes to the target that the last OnDrag stored, not to the position passed here,
    // and only the first file is used. The target is cleared even if nothing could be dropped.
    if (program_ && dropHandler_ && IsZone(dropTarget_) && files.GetCount() > 0) {
        dropHandler_(*program_, dropTarget_.key, dropTarget_.velocity, files.GetPath(0));
    }
    SetDropTarget({});
}

void XKeymap::SetDropTarget(Cell cell) {
    // Dragging calls this again and again, so it redraws only when the target differs from the one
    // it replaces.
    if (std::exchange(dropTarget_, cell) != cell) Redraw();
}

// Drawing

void XKeymap::OnDraw(XDrawLib& lib) {
    if (!program_) return DrawInvitation(lib);

    const ZoneGrid grid = LayOut();
    for (const ZoneGrid::Row& row : grid.GetRows()) {
        lib.DrawLines({{0, row.velocityY}, {GetLocalRect().right, row.velocityY}}, kVelocityLineColor);
    }
    // SetSelection leaves the flags alone while the map is hidden, so they are brought up to date
    // here.
    MarkSelectedSamples();
    if (displayZones_) DrawZones(lib, grid);
}

void XKeymap::DrawInvitation(XDrawLib& lib) const {
    lib.FillGradRect(GetLocalRect(), kBlack, kInvitationBackColor);
    lib.SetTextColor(kInvitationTextColor);
    lib.SetTextFont(XFont::kLarge);
    lib.DrawText("Click on 'New' to record a new project", GetLocalRect());
}

void XKeymap::DrawZones(XDrawLib& lib, const ZoneGrid& grid) const {
    // With 4 velocities the rows get 3/7, 4/7, 5/7 and 6/7 of the full colour: the lowest stays
    // visible on black, and the highest stays just below full.
    const auto fullBrightness = static_cast<float>(kLowestRowBrightness + program_->GetMapping().VeloCount());
    for (const ZoneGrid::Column& column : grid.GetColumns()) {
        int brightness = kLowestRowBrightness;
        for (const ZoneGrid::Row& row : grid.GetRows()) {
            const Cell cell{column.key, row.velocity};
            const XRect zone = XRect(column.left, row.top, column.right, row.bottom).Expanded(-1);
            lib.FillSolidRect(zone, GetZoneColor(cell, static_cast<float>(brightness++) / fullBrightness));
            if (IsSelected(cell)) lib.DrawRect(zone, kSelectionColor);
            // Drawn after the selection's frame and on the same rectangle, so the drop target
            // shows even on a selected zone.
            if (cell == dropTarget_) lib.DrawRect(zone, kDropTargetColor);
            lib.FillSolidRect({column.keyX, row.velocityY, column.keyX + 1, row.velocityY + 1}, kRecordedPointColor);
        }
    }
}

XColor XKeymap::GetZoneColor(Cell cell, float brightness) const {
    // The highlight wins over the sample's state and is not dimmed by row, so it looks the same at
    // every velocity.
    if (cell == highlight_) return highlightColor_;
    const VlpSamp& sample = program_->GetSample(cell.key, cell.velocity);
    if (!sample.IsRecorded()) return kUnrecordedColor * brightness;
    return (sample.IsLooped() ? kLoopedColor : kRecordedColor) * brightness;
}

}  // namespace vorlane
