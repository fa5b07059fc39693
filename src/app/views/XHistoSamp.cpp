/*
 * Charts the peak level and the size of a program's samples at one velocity, with a column for
 * each key of the project, and lets the mouse pick a column. OnDraw collects both lists of values
 * in key order and passes them to DrawChart. Picking and drawing share GetColumnWidth, so a press
 * finds the bar that is shown under it.
 */
#include "app/views/XHistoSamp.h"

#include <algorithm>
#include <string_view>

#include "project/MyProject.h"
#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

/// Around the charts, and between them.
constexpr int kMargin = 5;
/// The share of a chart's height that its tallest bar takes.
constexpr double kTallestBar = 0.96;
constexpr int kTitleX = 10;
constexpr int kTitleRise = 20;

}  // namespace

struct XHistoSamp::ChartStyle {
    std::string_view title;
    XColor top;
    XColor bottom;
    XColor bar;
    XColor highlightedBar;
};

XHistoSamp::XHistoSamp(XContainer& owner, XRect rect, int command, const MyProject& project)
    : XControl(owner, rect, command), project_(project) {}

XRect XHistoSamp::GetPlotArea() const {
    return GetLocalRect().Expanded(-kMargin);
}

double XHistoSamp::GetColumnWidth() const {
    // At least one column is assumed, which avoids a division by zero in a project without notes.
    // The width stays fractional, so that rounding errors do not add up across the columns.
    return static_cast<double>(GetPlotArea().Width()) / std::max(project_.NoteCount(), 1);
}

bool XHistoSamp::PickColumn(int x) {
    const int column = Truncate((x - kMargin) / GetColumnWidth());
    // Refusing the current column keeps a drag within one bar from sending the same command over
    // and over.
    if (column < 0 || column >= project_.NoteCount() || column == highlighted_) return false;
    // Set before the command goes out, so that a handler which causes a redraw already gets the
    // new highlight.
    highlighted_ = column;
    Command(column, 0);
    Redraw();
    return true;
}

void XHistoSamp::OnDraw(XDrawLib& lib) {
    static constexpr ChartStyle kLevelStyle{"Level", {0, 0, 60}, {0, 0, 40}, {0, 0, 180}, {0, 0, 240}};
    static constexpr ChartStyle kSizeStyle{"Size", {0, 50, 0}, {0, 30, 0}, {0, 180, 0}, {0, 240, 0}};

    const VlpProg* program = project_.GetProgram(program_);
    std::vector<double> levels;
    std::vector<double> sizes;
    for (const int key : project_.Keys()) {
        // A key without a sample, or a missing program, still adds a zero to both lists. Skipping
        // it would shift the later bars away from their keys.
        const VlpSamp* sample = program ? program->FindSample(key, velocity_) : nullptr;
        levels.push_back(sample ? sample->GetPeak(VlpSamp::kBothChannels) : 0);
        sizes.push_back(sample ? sample->GetSize() : 0);
    }

    const auto [left, top, right, bottom] = GetPlotArea();
    const int middle = (top + bottom) / 2;
    DrawChart(lib, {left, top, right, middle}, kLevelStyle, levels);
    DrawChart(lib, {left, middle + kMargin, right, bottom}, kSizeStyle, sizes);
}

void XHistoSamp::DrawChart(XDrawLib& lib, XRect rect, const ChartStyle& style,
                           const std::vector<double>& values) const {
    lib.FillGradRect(rect, style.top, style.bottom);

    // An empty list has no maximum to ask for, and a maximum of 0 skips the loop, which would
    // otherwise divide by it.
    const double maximum = values.empty() ? 0 : std::ranges::max(values);
    const auto border = [&, width = GetColumnWidth()](int column) { return rect.left + Truncate(column * width); };
    for (int column = 0; maximum > 0 && column < std::ssize(values); ++column) {
        // Each chart is scaled to its own maximum: in a chart 100 high, a value half as large as
        // the maximum gets a bar of about 48.
        const int height = Truncate(values[column] / maximum * kTallestBar * rect.Height());
        lib.FillSolidRect({border(column) + 1, rect.bottom - height + 1, border(column + 1) - 1, rect.bottom},
                          column == highlighted_ ? style.highlightedBar : style.bar);
    }

    lib.SetTextColor(kWhite);
    lib.SetTextFont(XFont::kBold);
    lib.DrawText(style.title, kTitleX, rect.bottom - kTitleRise);
}

}  // namespace vorlane
