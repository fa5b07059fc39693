#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "toolkit/XWindow.h"

namespace vorlane {

void PrintTo(const XColor& color, std::ostream* out);
void PrintTo(const XRect& rect, std::ostream* out);

}  // namespace vorlane

namespace vorlane::test {

/// Whether two colours are the same but for rounding.
bool LooksLike(XColor a, XColor b);

/// `EXPECT_THAT(Pixel(button, 0, 0), IsColor({60, 60, 60}))`
testing::Matcher<XColor> IsColor(XColor color);

/// What a window's content or a control shows at this moment. Nothing is redrawn for it.
class Screenshot {
public:
    explicit Screenshot(XContainer& target);

    XColor At(int x, int y) const;
    int Count(XColor color) const;
    /// The smallest rectangle around the pixels of this colour, or around those of any other.
    std::optional<XRect> BoundsOf(XColor color) const { return Bounds(color, true); }
    std::optional<XRect> BoundsOfOthers(XColor color) const { return Bounds(color, false); }

    bool operator==(const Screenshot&) const = default;

private:
    std::optional<XRect> Bounds(XColor color, bool matching) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

inline XColor Pixel(XContainer& target, int x, int y) {
    return Screenshot(target).At(x, y);
}

/// Saves the whole window, with its menu bar and toolbar.
void SavePng(XWindow& window, const std::string& path);
/// Writes a PNG picture of one colour, for XPic to load by its path.
void WritePng(const std::string& path, int width, int height, XColor color);

}  // namespace vorlane::test
