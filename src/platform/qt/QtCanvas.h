/*
 * Lets the toolkit's drawing calls, with its own points, colours and pictures, run on a QPainter.
 * The ToQt overloads convert the arguments. A canvas holds its painter open from construction to
 * destruction, and meanwhile joins its clips into one rectangle, which tells the caller what to
 * repaint.
 */
#pragma once

#include <QImage>
#include <QPainter>
#include <string_view>

#include "platform/Canvas.h"

namespace vorlane::platform {

inline QString ToQt(std::string_view text) {
    // The length is passed along, as a view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QPoint ToQt(Point point) {
    return {point.x, point.y};
}

inline QRect ToQt(Rect rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

inline QColor ToQt(Color color) {
    return {color.red, color.green, color.blue, color.alpha};
}

QFont ToQt(Font font);

class QtPicture final : public Picture {
public:
    // Converted once here, as QPainter would otherwise have to convert other formats at each
    // drawing.
    explicit QtPicture(const QImage& image) : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

    Size GetSize() const override { return {image_.width(), image_.height()}; }
    const QImage& GetImage() const { return image_; }

private:
    QImage image_;
};

/// Paints on a device for as long as it exists.
class QtCanvas final : public Canvas {
public:
    explicit QtCanvas(QPaintDevice& device) : painter_(&device) {}

    /// What may have been drawn on: all the clips so far.
    QRect GetTouched() const { return touched_; }

    void SetClip(Rect clip) override;
    void FillRect(Rect rect, Color color) override;
    void FillPolygon(std::span<const Point> corners, Color color) override;
    void DrawLines(std::span<const Point> points, Color color, bool antiAliased) override;
    void DrawPicture(const Picture& picture, Point topLeft) override;
    void DrawText(std::string_view text, Font font, Point baseline, Color color) override;

private:
    void DrawCrispLine(Point from, Point to, Color color);

    QPainter painter_;
    // Starts out null, so that joining the first clip gives just that clip.
    QRect touched_;
};

}  // namespace vorlane::platform
