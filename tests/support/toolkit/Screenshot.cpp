/*
 * Copies what a widget shows into a list of pixels and answers questions about colours from that
 * copy, so later changes to the window do not affect it. Searches for a colour go through
 * `LooksLike`, which allows for the rounding between float colours and 8-bit pixels. The matcher
 * and the printers make the messages of failed tests readable.
 */
#include "support/toolkit/Screenshot.h"

#include <algorithm>
#include <cmath>

#include "support/toolkit/QtWidgets.h"

namespace vorlane {
namespace {

QColor ToQt(XColor color) {
    return QColor::fromRgbF(color.Red(), color.Green(), color.Blue(), color.Alpha());
}

XColor FromQt(QRgb pixel) {
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

}  // namespace

// GoogleTest finds this through the namespace of XColor, so it must not move into `test`. Red,
// green and blue are printed as bytes, alpha as it is.
void PrintTo(const XColor& color, std::ostream* out) {
    const QColor bytes = ToQt(color);
    *out << '{' << bytes.red() << ", " << bytes.green() << ", " << bytes.blue() << ", " << color.Alpha() << '}';
}

void PrintTo(const XRect& rect, std::ostream* out) {
    *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

}  // namespace vorlane

namespace vorlane::test {
namespace {

MATCHER_P(LooksLikeColor, color, "looks like " + testing::PrintToString(color)) {
    return LooksLike(arg, color);
}

}  // namespace

// One step of 255 passes and two do not: 60 looks like 61 but not like 62. Alpha is not compared.
bool LooksLike(XColor a, XColor b) {
    constexpr float kRounding = 1.01f / 255;
    return std::max({std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()), std::abs(a.Blue() - b.Blue())}) <
           kRounding;
}

testing::Matcher<XColor> IsColor(XColor color) {
    return LooksLikeColor(color);
}

Screenshot::Screenshot(XContainer& target) {
    const XRect rect = target.GetWindowRect();
    const QImage image = ContentOf(target).grab({rect.left, rect.top, rect.Width(), rect.Height()}).toImage();
    width_ = image.width();
    height_ = image.height();
    // `At` relies on this order, row by row: the pixel x, y is at y * width_ + x.
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) pixels_.push_back(image.pixel(x, y));
    }
}

XColor Screenshot::At(int x, int y) const {
    if (XRect(0, 0, width_ - 1, height_ - 1).InsideRect(x, y)) return FromQt(pixels_[y * width_ + x]);
    // The test fails but runs on, so the caller still needs a colour.
    ADD_FAILURE() << "no pixel at " << x << ", " << y;
    return kTransparent;
}

int Screenshot::Count(XColor color) const {
    return static_cast<int>(
        std::ranges::count_if(pixels_, [&](QRgb pixel) { return LooksLike(FromQt(pixel), color); }));
}

std::optional<XRect> Screenshot::Bounds(XColor color, bool matching) const {
    // A null rectangle united with another gives the other, so the first hit sets the bounds. Hits
    // at 3, 4 and 6, 4 give {3, 4, 6, 4}, because the right and bottom edges are inclusive.
    QRect bounds;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (LooksLike(At(x, y), color) == matching) bounds |= QRect(x, y, 1, 1);
        }
    }
    if (bounds.isNull()) return std::nullopt;
    return XRect(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
}

void SavePng(XWindow& window, const std::string& path) {
    EXPECT_TRUE(FrameOf(window).grab().save(QString::fromStdString(path), "PNG")) << path;
}

void WritePng(const std::string& path, int width, int height, XColor color) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(ToQt(color));
    EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG")) << path;
}

}  // namespace vorlane::test
