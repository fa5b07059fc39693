#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vorlane::platform {

struct Point {
    int x = 0;
    int y = 0;

    bool operator==(const Point&) const = default;
};

struct Size {
    int width = 0;
    int height = 0;

    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

/// A size and weight of the program's one typeface.
struct Font {
    int pixelSize = 0;
    bool bold = false;
};

/// A decoded picture; see WindowSystem::LoadPicture.
class Picture {
public:
    virtual ~Picture() = default;
    virtual Size GetSize() const = 0;
};

/// A grid of pixels to draw on, with its origin at the top left. UI thread only.
class Canvas {
public:
    virtual ~Canvas() = default;

    /// Replaces the area outside which nothing is drawn.
    virtual void SetClip(Rect clip) = 0;

    virtual void FillRect(Rect rect, Color color) = 0;
    virtual void FillPolygon(std::span<const Point> corners, Color color) = 0;
    /// Joins the points with lines one pixel wide, both ends included.
    virtual void DrawLines(std::span<const Point> points, Color color, bool antiAliased) = 0;
    virtual void DrawPicture(const Picture& picture, Point topLeft) = 0;
    /// Draws UTF-8 text, anti-aliased. The capitals stand on the row above the baseline's.
    virtual void DrawText(std::string_view text, Font font, Point baseline, Color color) = 0;
};

}  // namespace vorlane::platform
