/*
 * Draws a fixed set of sample bars through the same two steps at every redraw: a common gain from
 * the normalise amount, then a pull towards the tallest bar from the compress amount. AddBar keeps
 * tallest_ current, and the constructor fills the row, so the division by the number of bars has a
 * divisor above zero.
 */
#include "app/views/XNormalize.h"

#include <algorithm>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr float kBars[] = {0.41f, 0.72f, 0.63f, 0.36f, 0.48f, 0.22f, 0.24f, 0.26f, 0.28f,
                           0.32f, 0.39f, 0.36f, 0.48f, 0.42f, 0.24f, 0.26f, 0.28f, 0.32f};
constexpr XColor kBarColor{50, 50, 240};
constexpr XColor kBarFrameColor{0, 0, 50};

}  // namespace

XNormalize::XNormalize(XContainer& owner, XRect rect) : XControl(owner, rect) {
    SetTransparent();
    for (const float height : kBars) AddBar(height);
}

void XNormalize::AddBar(float height) {
    bars_.push_back(height);
    tallest_ = std::max(tallest_, height);
}

void XNormalize::SetNorm(float amount) {
    normalize_ = amount;
    Redraw();
}

void XNormalize::SetComp(float amount) {
    compress_ = amount;
    Redraw();
}

void XNormalize::OnDraw(XDrawLib& lib) {
    const XRect rect = GetLocalRect();
    const float barWidth = static_cast<float>(rect.Width() - 3) / static_cast<float>(bars_.size());
    // Works from the bar's index instead of adding up widths, so rounding does not build up and
    // neighbours share an edge.
    const auto edge = [&](std::size_t bar) { return Truncate(static_cast<float>(bar) * barWidth) + 1; };
    // With a tallest bar of 0.72, an amount of 0 gives a gain of 1, and an amount of 1 gives 1 /
    // 0.72, which lifts that bar to exactly 1.
    const float gain = 1 / ((tallest_ - 1) * normalize_ + 1);

    for (std::size_t i = 0; i < bars_.size(); ++i) {
        const float normalized = gain * bars_[i];
        // At gain 1 and half compression, a bar of 0.36 under a tallest of 0.72 becomes 0.36 +
        // 0.36 * 0.5 = 0.54.
        const float height = normalized + (gain * tallest_ - normalized) * compress_;
        const int top = rect.bottom - Truncate(height * static_cast<float>(rect.Height() - 2));
        const XRect bar{edge(i), top, edge(i + 1), rect.bottom - 1};
        lib.FillSolidRect(bar, kBarColor);
        lib.DrawRect(bar, kBarFrameColor);
    }
}

}  // namespace vorlane
