#pragma once

#include <algorithm>

namespace vorlane {

/// A colour whose components run from 0 to 1, given as red, green and blue from 0 to 255. Opaque black by default.
class XColor {
public:
    constexpr XColor() = default;
    constexpr XColor(int red, int green, int blue, float alpha = 1.0f) { SetColor(red, green, blue, alpha); }

    constexpr void SetColor(int red, int green, int blue, float alpha = 1.0f) {
        red_ = static_cast<float>(red) / kFullScale;
        green_ = static_cast<float>(green) / kFullScale;
        blue_ = static_cast<float>(blue) / kFullScale;
        alpha_ = alpha;
    }

    constexpr float Red() const { return red_; }
    constexpr float Green() const { return green_; }
    constexpr float Blue() const { return blue_; }
    constexpr float Alpha() const { return alpha_; }

    /// A lighter (factor above 1) or darker shade of the same opacity.
    constexpr XColor operator*(float factor) const {
        return WithRgb(std::min(red_ * factor, 1.0f), std::min(green_ * factor, 1.0f), std::min(blue_ * factor, 1.0f));
    }

    constexpr XColor Inverse() const { return WithRgb(1.0f - red_, 1.0f - green_, 1.0f - blue_); }

    /// The shade that lies the given fraction of the way to another colour, with this one's opacity.
    constexpr XColor Towards(XColor other, float fraction) const {
        return WithRgb(red_ + (other.red_ - red_) * fraction, green_ + (other.green_ - green_) * fraction,
                       blue_ + (other.blue_ - blue_) * fraction);
    }

    constexpr XColor Opaque() const {
        XColor color = *this;
        color.alpha_ = 1.0f;
        return color;
    }

    /// The brightness, from 0 to 1.
    constexpr float Light() const { return (red_ + green_ + blue_) / 3.0f; }
    constexpr bool IsTransparent() const { return alpha_ == 0.0f; }

    /// Colours are equal when they are the same in eight bits per component.
    constexpr bool operator==(const XColor& other) const {
        const auto same = [](float a, float b) {
            return static_cast<int>(a * kFullScale) == static_cast<int>(b * kFullScale);
        };
        return same(red_, other.red_) && same(green_, other.green_) && same(blue_, other.blue_) &&
               same(alpha_, other.alpha_);
    }

private:
    static constexpr float kFullScale = 255.0f;

    constexpr XColor WithRgb(float red, float green, float blue) const {
        XColor color = *this;
        color.red_ = red;
        color.green_ = green;
        color.blue_ = blue;
        return color;
    }

    float red_ = 0.0f;
    float green_ = 0.0f;
    float blue_ = 0.0f;
    float alpha_ = 1.0f;
};

inline constexpr XColor kBlack{0, 0, 0};
inline constexpr XColor kWhite{255, 255, 255};
inline constexpr XColor kTransparent{0, 0, 0, 0.0f};

}  // namespace vorlane
