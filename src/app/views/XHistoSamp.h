#pragma once

#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

class MyProject;

/// Two bar charts of a program's samples at one velocity, with a column for each mapped key: the peak level above, the
/// length below. Pressing or dragging onto another column highlights it and sends Command(column, 0).
class XHistoSamp : public XControl {
public:
    XHistoSamp(XContainer& owner, XRect rect, int command, const MyProject& project);

    /// These do not redraw.
    void SetProgram(int index) { program_ = index; }
    void SetVel(int velocity) { velocity_ = velocity; }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int /*y*/, int /*button*/, int /*modifiers*/) override { return PickColumn(x); }
    void OnMouseMove(int x, int /*y*/, int /*modifiers*/) override { PickColumn(x); }

private:
    static constexpr int kNoColumn = -1;

    struct ChartStyle;

    XRect GetPlotArea() const;
    double GetColumnWidth() const;
    bool PickColumn(int x);
    void DrawChart(XDrawLib& lib, XRect rect, const ChartStyle& style, const std::vector<double>& values) const;

    const MyProject& project_;
    int program_ = 0;
    int velocity_ = 0;
    int highlighted_ = kNoColumn;
};

}  // namespace vorlane
