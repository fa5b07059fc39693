#pragma once

#include "toolkit/XControl.h"

namespace vorlane {

class MyProject;

/// Numbered cells of equal size, filled column by column. A click sends Command(cell, 0); whether that selects the cell
/// is for the window to decide.
class XCellList : public XControl {
public:
    static constexpr int kNoCell = -1;

    /// Selects a cell, and redraws.
    void SetValue(int cell);
    int GetValue() const { return selected_; }

protected:
    XCellList(XContainer& owner, XRect rect, int command, int columns, int rows);

    /// A cell that is not available is greyed.
    virtual bool IsAvailable(int cell) const = 0;
    virtual void DrawCaption(XDrawLib& lib, int cell, XRect rect) const = 0;

    void OnDraw(XDrawLib& lib) final;
    bool OnMouseDown(int x, int y, int button, int modifiers) final;

private:
    XRect GetCellRect(int cell) const;

    const int columns_;
    const int rows_;
    int selected_ = kNoCell;
};

/// The project's 128 patch names.
class XListPatch : public XCellList {
public:
    XListPatch(XContainer& owner, XRect rect, int command, const MyProject& project);

protected:
    bool IsAvailable(int cell) const override;
    void DrawCaption(XDrawLib& lib, int cell, XRect rect) const override;

private:
    const MyProject& project_;
};

/// The 16 MIDI channels, of which those that the project sends on are available.
class XListChannel : public XCellList {
public:
    XListChannel(XContainer& owner, XRect rect, int command, const MyProject& project);

protected:
    bool IsAvailable(int cell) const override;
    void DrawCaption(XDrawLib& lib, int cell, XRect rect) const override;

private:
    const MyProject& project_;
};

}  // namespace vorlane
