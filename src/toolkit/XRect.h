#pragma once

namespace vorlane {

/// A rectangle of whole pixels. All four edges belong to it, so the default one is one pixel in size.
struct XRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr XRect() = default;
    constexpr XRect(int leftEdge, int topEdge, int rightEdge, int bottomEdge)
        : left(leftEdge), top(topEdge), right(rightEdge), bottom(bottomEdge) {}

    constexpr int Width() const { return right - left + 1; }
    constexpr int Height() const { return bottom - top + 1; }
    constexpr void SetWidth(int width) { right = left + width - 1; }
    constexpr void SetHeight(int height) { bottom = top + height - 1; }

    constexpr bool InsideRect(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }

    /// Moves every edge outwards; a negative amount shrinks the rectangle.
    constexpr void Expand(int amount) { *this = Expanded(amount); }
    constexpr XRect Expanded(int amount) const {
        return {left - amount, top - amount, right + amount, bottom + amount};
    }

    constexpr void Offset(int dx, int dy) { *this = Moved(dx, dy); }
    constexpr XRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }

    constexpr bool operator==(const XRect&) const = default;
};

}  // namespace vorlane
