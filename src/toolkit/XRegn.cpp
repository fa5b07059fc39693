/*
 * Shifts a polygon, reads its points and builds two ready-made closed shapes.
 */
#include "toolkit/XRegn.h"

namespace vorlane {

void XRegn::Offset(int dx, int dy) {
    for (XPoint& point : points_) point = {point.x + dx, point.y + dy};
}

bool XRegn::GetPoint(int index, int& x, int& y) const {
    if (index < 0 || index >= GetSize()) return false;
    x = points_[index].x;
    y = points_[index].y;
    return true;
}

void XRegn::CreateDownArrow(XRect rect) {
    const int half = rect.Width() / 2;
    // {0, 0, 8, 20} gives half = 4 and top = 6, hence the corners (0, 6), (8, 6) and (4, 14).
    const int top = rect.top + (rect.Height() - 2 * half) / 2;
    points_ = {{rect.left, top}, {rect.left + 2 * half, top}, {rect.left + half, top + 2 * half}, {rect.left, top}};
}

// Needs a width of at least 13, or the top corners cross.
void XRegn::CreateOnglet(XRect rect) {
    const auto [left, top, right, bottom] = rect;
    points_ = {{left, bottom},       {left + 4, top + 2}, {left + 6, top}, {right - 6, top},
               {right - 4, top + 2}, {right, bottom},     {left, bottom}};
}

}  // namespace vorlane
