/*
 * Plots two recorded series, one above the other, each scaled to its own maximum. On each draw the
 * control reads the recorder afresh, packs a series into a Plot, and passes it on to have the
 * grid, curve, label and outline drawn in that order, so that later parts lie on top.
 */
#include "toolkit/controls/XChrono.h"

#include <algorithm>
#include <functional>
#include <string>

#include "toolkit/controls/ControlSupport.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr int kGridColumns = 100;
constexpr int kGridRows = 8;
constexpr int kPlotMargin = 5;
constexpr double kMicrosecondsPerMillisecond = 1000.0;

constexpr XColor kGridColor{30, 30, 40};
constexpr XColor kTimeColor{250, 250, 40};
constexpr XColor kDataColor{150, 150, 250};
constexpr XColor kOutlineColor{255, 0, 0};

// One panel and the series that goes into it. Values are fetched through valueAt while drawing,
// for indexes below count, so nothing is copied out of the recorder.
struct Plot {
    XRect panel;
    int count = 0;
    std::function<double(int)> valueAt;
    double maximum = 0.0;
    XColor color;
    std::string label;
};

void DrawGrid(XDrawLib& lib, XRect panel) {
    for (int column = 0; column < kGridColumns; ++column) {
        // Multiplying before dividing spreads the rounding over the whole width: at 250 pixels the
        // columns fall on 0, 2, 5, 7 and so on.
        const int x = panel.Width() * column / kGridColumns;
        lib.DrawLines({{x, panel.top}, {x, panel.bottom}}, kGridColor);
    }
    for (int row = 0; row < kGridRows; ++row) {
        const int y = panel.top + panel.Height() * row / kGridRows;
        lib.DrawLines({{panel.left, y}, {panel.right, y}}, kGridColor);
    }
}

void DrawCurve(XDrawLib& lib, const Plot& plot) {
    const double height = plot.panel.Height();
    lib.SetPenColor(plot.color);
    for (int x = 0; x < std::min(plot.count, plot.panel.Width() + 1); ++x) {
        // The maximum reaches the top margin. In a panel 100 high with a maximum of 2000, a value
        // of 1000 rises 1000 * 90 / 2000 = 45 pixels. A maximum of 0 would divide by zero, so the
        // curve then stays flat.
        const double rise = plot.maximum > 0.0 ? plot.valueAt(x) * (height - 2 * kPlotMargin) / plot.maximum : 0.0;
        // Negative values drop below the base line, by the panel's height at most.
        const int y = plot.panel.bottom - kPlotMargin - Truncate(std::max(rise, -height));
        // The first point places the pen, so no line runs in from wherever it was before.
        if (x == 0) lib.MoveTo(x, y);
        lib.LineTo(x, y);
    }
}

void DrawPlot(XDrawLib& lib, const Plot& plot) {
    DrawGrid(lib, plot.panel);
    DrawCurve(lib, plot);
    lib.SetTextFont(XFont::kBold);
    lib.SetTextColor(kWhite);
    lib.DrawText(plot.label, 10, plot.panel.top + 10);
    lib.DrawRect(plot.panel.Expanded(-1), kOutlineColor);
}

}  // namespace

XChrono::XChrono(XContainer& owner, XRect rect) : XControl(owner, rect) {}

void XChrono::OnDraw(XDrawLib& lib) {
    if (!chrono_) return;
    const XRect rect = GetLocalRect();
    const int middle = rect.bottom / 2;
    DrawPlot(lib, {.panel = {rect.left, rect.top, rect.right, middle},
                   .count = chrono_->ChronoSize(),
                   .valueAt = [this](int index) { return chrono_->GetTime(index); },
                   .maximum = chrono_->GetMaxTime(),
                   .color = kTimeColor,
                   .label = Format("Max= %.2f ms", chrono_->GetMaxTime() / kMicrosecondsPerMillisecond)});
    // Starting one row higher puts this outline, which is drawn one pixel inside, directly below
    // the upper one.
    DrawPlot(lib, {.panel = {rect.left, middle - 1, rect.right, rect.bottom},
                   .count = chrono_->ChronoSize(),
                   .valueAt = [this](int index) { return chrono_->GetData(index); },
                   .maximum = static_cast<double>(chrono_->GetMaxData()),
                   .color = kDataColor,
                   .label = Format("Max= %d", chrono_->GetMaxData())});
}

}  // namespace vorlane
