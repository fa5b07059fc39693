#pragma once

#include <initializer_list>
#include <span>
#include <vector>

#include "platform/Canvas.h"
#include "toolkit/XRect.h"

namespace vorlane {

using XPoint = platform::Point;

/// A polygon for XDrawLib to fill or stroke. It is closed by repeating the first point at the end.
class XRegn {
public:
    XRegn() = default;
    XRegn(std::initializer_list<XPoint> points) : points_(points) {}

    void Clear() { points_.clear(); }
    void AddPoint(int x, int y) { points_.push_back({x, y}); }
    void Offset(int dx, int dy);

    int GetSize() const { return static_cast<int>(points_.size()); }
    /// Leaves x and y alone when there is no such point.
    [[nodiscard]] bool GetPoint(int index, int& x, int& y) const;
    std::span<const XPoint> GetPoints() const { return points_; }

    /// Becomes a triangle that points down, as tall as it is wide and centred vertically in the rectangle.
    void CreateDownArrow(XRect rect);
    /// Becomes the outline of a tab that fills the rectangle.
    void CreateOnglet(XRect rect);

private:
    std::vector<XPoint> points_;
};

}  // namespace vorlane
