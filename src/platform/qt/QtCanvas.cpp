#include "platform/qt/QtCanvas.h"

#include <algorithm>
#include <cstdlib>

namespace vorlane::platform {
namespace {

// The typeface is condensed to these percentages, at which every caption fits its control.
constexpr int kRegularStretch = 94;
constexpr int kBoldStretch = 88;

/// A point names the pixel right and below it: lines pass through the pixels' centres, and fills take the pixels
/// whose centres lie inside the outline through their corners.
QPolygonF Through(std::span<const Point> points, double offset) {
    QPolygonF polygon;
    for (const Point point : points) polygon.append(QPointF(point.x + offset, point.y + offset));
    return polygon;
}

QPolygonF ThroughPixelCenters(std::span<const Point> points) {
    return Through(points, 0.5);
}

QPolygonF ThroughPixelCorners(std::span<const Point> points) {
    return Through(points, 0.0);
}

}  // namespace

QFont ToQt(Font font) {
    QFont result(QStringLiteral("DejaVu Sans"));
    result.setPixelSize(font.pixelSize);
    result.setBold(font.bold);
    result.setStretch(font.bold ? kBoldStretch : kRegularStretch);
    // The same widths whatever the desktop's settings and scale, as the layouts are fixed.
    result.setHintingPreference(QFont::PreferVerticalHinting);
    result.setStyleStrategy(QFont::NoSubpixelAntialias);
    return result;
}

void QtCanvas::SetClip(Rect clip) {
    painter_.setClipRect(ToQt(clip));
    touched_ |= ToQt(clip);
}

void QtCanvas::FillRect(Rect rect, Color color) {
    if (rect.width > 0 && rect.height > 0) painter_.fillRect(ToQt(rect), ToQt(color));
}

void QtCanvas::FillPolygon(std::span<const Point> corners, Color color) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQt(color));
    painter_.drawPolygon(ThroughPixelCorners(corners), Qt::WindingFill);
}

void QtCanvas::DrawLines(std::span<const Point> points, Color color, bool antiAliased) {
    if (!antiAliased) {
        for (std::size_t i = 1; i < points.size(); ++i) DrawCrispLine(points[i - 1], points[i], color);
        return;
    }
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(ToQt(color));
    painter_.drawPolyline(ThroughPixelCenters(points));
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

void QtCanvas::DrawCrispLine(Point from, Point to, Color color) {
    if (from.x == to.x || from.y == to.y) {
        // Nearly all lines are like this, and a fill is faster and exact at any scale.
        return FillRect(
            {std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1},
            color);
    }
    painter_.setPen(ToQt(color));
    painter_.drawLine(ToQt(from), ToQt(to));
}

void QtCanvas::DrawPicture(const Picture& picture, Point topLeft) {
    painter_.drawImage(ToQt(topLeft), static_cast<const QtPicture&>(picture).GetImage());
}

void QtCanvas::DrawText(std::string_view text, Font font, Point baseline, Color color) {
    painter_.setFont(ToQt(font));
    painter_.setPen(ToQt(color));
    painter_.drawText(ToQt(baseline), ToQt(text));
}

}  // namespace vorlane::platform
