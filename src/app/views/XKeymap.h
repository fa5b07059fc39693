#pragma once

#include <functional>
#include <optional>
#include <string>

#include "project/CMapping.h"
#include "toolkit/XControl.h"

namespace vorlane {

class VlpProg;
class ZoneGrid;

/// A program as a grid of zones: a column for each mapped key, a row for each mapped velocity, coloured by what is
/// recorded there. A click selects a zone and sends Command(key, velocity), with -1 for either outside the zones; a
/// rubber band selects a block and sends nothing.
///
/// Drawing brings the mapping's key and velocity ranges up to date. Drawing and selecting keep VlpSamp::IsSelected
/// equal to the selection.
class XKeymap : public XControl {
public:
    using DropHandler = std::function<void(VlpProg& program, int key, int velocity, const std::string& path)>;

    XKeymap(XContainer& owner, XRect rect, int command);

    // These do not redraw.

    /// Null for none, which must be set before the program is destroyed.
    void SetProgram(VlpProg* program) { program_ = program; }
    /// Off at first, when only the lines of the velocities show.
    void DisplayZones(bool display) { displayZones_ = display; }
    /// Zoomed, as it is at first, the map shows only the octaves of the key range.
    void SetZoom(bool zoom) { zoom_ = zoom; }
    /// Gives one zone a colour of its own.
    void Hilite(int key, int velocity, XColor color);
    /// Is told of the first file that is dropped on a zone.
    void SetDropHandler(DropHandler handler) { dropHandler_ = std::move(handler); }

    /// Selects that zone alone, or with -1 nothing, and redraws.
    void Select(int key, int velocity);
    /// The number of selected zones.
    int SelectCount() const;
    /// The same, but -1 without a program.
    int GetSelectedCount() const;
    /// Walk over the selection, from -1 and until -1.
    int GetNextSelectedNote(int key) const;
    int GetNextSelectedVelo(int velocity) const;
    /// Makes the selected zones unrecorded, and redraws.
    void DeleteSelectedSamples(bool withFiles);

protected:
    void OnDraw(XDrawLib& lib) override;
    void OnMouseUp(int x, int y, int button) override;
    void OnRubberBand(XRect band) override;
    bool OnDrag(int x, int y) override;
    void OnDragLeave() override { SetDropTarget({}); }
    void OnDrop(const CDropList& files, int x, int y) override;

private:
    using Cell = CMapping::Cell;

    struct Block {
        CMapping::Range keys;
        CMapping::Range velocities;
    };

    ZoneGrid LayOut();
    void SetSelection(std::optional<Block> selection);
    bool IsSelected(Cell cell) const;
    void MarkSelectedSamples();
    void SetDropTarget(Cell cell);

    void DrawInvitation(XDrawLib& lib) const;
    void DrawZones(XDrawLib& lib, const ZoneGrid& grid) const;
    XColor GetZoneColor(Cell cell, float brightness) const;

    VlpProg* program_ = nullptr;
    bool zoom_ = true;
    bool displayZones_ = false;
    std::optional<Block> selection_;
    Cell highlight_;
    XColor highlightColor_;
    Cell dropTarget_;
    DropHandler dropHandler_;
};

}  // namespace vorlane
