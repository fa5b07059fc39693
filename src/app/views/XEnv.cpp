/*
 * Draws a grid and over it the envelope: a straight rise for the attack, a short level stretch,
 * and a release that falls by a constant factor per pixel.
 */
#include "app/views/XEnv.h"

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr XColor kGridColor{30, 30, 40};
constexpr XColor kCurveColor{255, 0, 0};
constexpr int kGridColumns = 10;
constexpr int kGridRows = 8;

/// An attack of this length would take the whole width.
constexpr int kWidthMs = 8000;
constexpr int kHoldPixels = 10;
/// Each of these lets the release fall a pixel more slowly.
constexpr float kReleaseMsPerPixel = 100;

}  // namespace

XEnv::XEnv(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetBackColor(kBlack);
}

void XEnv::OnDraw(XDrawLib& lib) {
    DrawGrid(lib);
    const XRect rect = GetLocalRect();
    // With a right edge of 400, an attack of 2000 ms peaks at 400 * 2000 / 8000 = 100. From 8000
    // ms on, the peak reaches the edge and no release is drawn.
    const int peak = rect.right * attack_ / kWidthMs;
    lib.SetSmoothing(true);
    lib.DrawLines({{0, rect.bottom}, {peak, 0}, {peak + kHoldPixels, 0}}, kCurveColor);

    // The added 1 keeps the divisor above zero: a release of 0 gives a factor of 0, an immediate
    // drop, and 300 ms gives 1 - 1 / 4 = 0.75.
    const float decay = 1 - 1 / (static_cast<float>(release_) / kReleaseMsPerPixel + 1);
    float level = 1;
    for (int x = peak + kHoldPixels + 1; x <= rect.right; ++x) {
        level *= decay;
        lib.LineTo(x, rect.bottom - Truncate(static_cast<float>(rect.Height()) * level));
    }
    lib.SetSmoothing(false);
}

void XEnv::DrawGrid(XDrawLib& lib) const {
    const XRect rect = GetLocalRect();
    for (int column = 0; column < kGridColumns; ++column) {
        const int x = rect.Width() * column / kGridColumns;
        lib.DrawLines({{x, 0}, {x, rect.bottom}}, kGridColor);
    }
    for (int row = 0; row < kGridRows; ++row) {
        const int y = rect.Height() * row / kGridRows;
        lib.DrawLines({{0, y}, {rect.right, y}}, kGridColor);
    }
}

}  // namespace vorlane
