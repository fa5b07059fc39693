#include "toolkit/controls/XVuMeter.h"

#include <algorithm>
#include <cmath>

#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr int kLedPitch = 3;
constexpr int kDefaultLedCount = 20;
/// Levels are rounded down to this many steps, the first of which is the bottom of the scale.
constexpr int kLevelSteps = 200;
/// The fractions of a bar at which the colours change.
constexpr double kYellowFrom = 0.7;
constexpr double kRedFrom = 0.9;
constexpr int kLitBrightness = 255;
constexpr int kDarkBrightness = 50;
constexpr XColor kDarkGradientColor{32, 32, 32};

constexpr int kPictureBarPitch = 7;

constexpr double kByteFullScale = 127.0;
constexpr double kByteScaleDecibels = 96.0;

int CountLeds(XRect rect) {
    const int count = rect.Height() / kLedPitch;
    return count > 0 ? count : kDefaultLedCount;
}

}  // namespace

XVuMeter::XVuMeter(XContainer& owner, XRect rect) : XControl(owner, rect), ledCount_(CountLeds(rect)), channels_(2) {}

void XVuMeter::SetChannel(int count) {
    channels_.assign(std::clamp(count, 1, kMaxChannels), {});
}

void XVuMeter::SetHold(bool hold) {
    hold_ = hold;
    for (Channel& channel : channels_) channel.peakLed = kNoPeak;
}

void XVuMeter::Reset() {
    SetChannel(GetChannelCount());
    Redraw();
}

/// Below the scale this is -1, so that silence raises no peak.
int XVuMeter::CountLitLeds(float level) const {
    const int step = Truncate(level * kLevelSteps);
    if (step == 0) return -1;
    return Truncate(std::log10(step) / std::log10(kLevelSteps) * ledCount_);
}

void XVuMeter::SetLevel(int channel, float level) {
    if (channel < 0 || channel >= GetChannelCount()) return;
    Channel& bar = channels_[channel];
    bar.level = FractionOfRange(level, 0.0, 1.0);
    bar.litLeds = CountLitLeds(bar.level);
    if (!showPeaks_) return;

    if (bar.litLeds > bar.peakLed) {
        bar.peakLed = bar.litLeds;
        bar.peakFall = 0;
    } else if (!hold_ && bar.peakLed >= 0) {
        bar.peakLed -= bar.peakFall++;
    }
}

void XVuMeter::SetLevel(std::span<const float> levels) {
    for (std::size_t channel = 0; channel < std::min(levels.size(), channels_.size()); ++channel) {
        SetLevel(static_cast<int>(channel), levels[channel]);
    }
    Redraw();
}

void XVuMeter::DisplayBuffer(std::span<const float> samples) {
    std::vector<float> levels(channels_.size());
    for (std::size_t index = 0; index < samples.size(); ++index) {
        float& level = levels[index % levels.size()];
        level = std::max(level, std::abs(samples[index]));
    }
    SetLevel(levels);
}

void XVuMeter::DisplayBuffer(std::span<const std::int8_t> samples, int count, int stride) {
    std::vector<float> levels(channels_.size());
    std::int64_t index = std::int64_t{count} - 1;
    for (float& level : levels) {
        std::int8_t largest = 0;
        for (int read = 0; read < count && index >= 0 && index < std::ssize(samples); ++read, index += stride) {
            largest = std::max(largest, samples[index]);
        }
        if (largest == 0) continue;
        level = static_cast<float>(1.0 + 20.0 * std::log10(largest / kByteFullScale) / kByteScaleDecibels);
    }
    SetLevel(levels);
}

XRect XVuMeter::GetBarRect(int channel) const {
    const XRect rect = GetLocalRect();
    const auto border = [&](int index) { return index * rect.right / GetChannelCount(); };
    return {border(channel) + 1, rect.top + 1, border(channel + 1) - 1, rect.bottom - 1};
}

XColor XVuMeter::GetLedColor(int led, bool lit) const {
    if (gradient_) {
        const int red = led * kLitBrightness / ledCount_;
        return lit ? XColor(red, 0, kLitBrightness - red) : kDarkGradientColor;
    }
    const int brightness = lit ? kLitBrightness : kDarkBrightness;
    const bool hasRed = led >= Truncate(ledCount_ * kYellowFrom);
    const bool hasGreen = led < Truncate(ledCount_ * kRedFrom);
    return {hasRed ? brightness : 0, hasGreen ? brightness : 0, 0};
}

void XVuMeter::DrawLed(XDrawLib& lib, int channel, int led, bool lit) const {
    const XRect bar = GetBarRect(channel);
    const int top = bar.bottom - kLedPitch * led - 2;
    lib.FillSolidRect({bar.left, top, bar.right, top + 1}, GetLedColor(led, lit));
}

void XVuMeter::ShowChannel(XDrawLib& lib, int channel) const {
    if (channel < 0 || channel >= GetChannelCount()) return;
    const int peak = channels_[channel].peakLed;
    if (showPeaks_ && peak >= 0) DrawLed(lib, channel, peak, true);
}

void XVuMeter::SaveChannel(XDrawLib& lib) const {
    for (const bool lit : {true, false}) {
        for (int led = 0; led < ledCount_; ++led) DrawLed(lib, 0, led, lit);
    }
}

void XVuMeter::OnDraw(XDrawLib& lib) {
    for (int channel = 0; channel < GetChannelCount(); ++channel) {
        const Channel& bar = channels_[channel];
        if (picture_.Exist()) {
            DrawPictureBar(lib, channel);
        } else {
            for (int led = 0; led < bar.litLeds; ++led) DrawLed(lib, channel, led, true);
        }
        if (bar.peakLed >= bar.litLeds) ShowChannel(lib, channel);
    }
}

/// Leaves the clip on the channel's strip, for its peak.
void XVuMeter::DrawPictureBar(XDrawLib& lib, int channel) const {
    const XRect first{1, 4, kPictureBarPitch - 1, GetLocalRect().bottom - 3};
    const XRect strip = first.Moved(channel * kPictureBarPitch, 0);

    XRect lit = strip;
    lit.top = strip.bottom - Truncate(static_cast<float>(strip.Height()) * channels_[channel].level);
    lib.SetClipping(lit);
    lib.DrawPic(picture_, first.left, first.top);
    lib.SetClipping(strip);
}

}  // namespace vorlane
