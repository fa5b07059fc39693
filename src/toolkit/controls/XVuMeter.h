#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A level meter: a bar of LEDs for each channel, two at first, from -46 dB to full scale, with peaks that fall ever
/// faster. Levels are amplitudes from 0 to 1; channels that do not exist are ignored.
class XVuMeter : public XControl {
public:
    static constexpr int kMaxChannels = 32;

    XVuMeter(XContainer& owner, XRect rect);

    // None of these redraws.

    /// Sets the number of channels, and clears them.
    void SetChannel(int count);
    /// Keeps the peaks from falling, and clears them.
    void SetHold(bool hold);
    void SetPeak(bool shown) { showPeaks_ = shown; }
    /// Colours the bars from blue to red, in place of green, yellow and red.
    void SetGradient() { gradient_ = true; }
    /// A picture of the fully lit meter, which the levels uncover in place of the LEDs.
    void SetPic(std::string_view name) { picture_.Load(name); }
    void SetLevel(int channel, float level);

    // These redraw.

    void SetLevel(std::span<const float> levels);
    void Reset();
    /// Shows the largest amplitude of each channel of interleaved samples.
    void DisplayBuffer(std::span<const float> samples);
    /// Shows the largest of `count` 8-bit samples for each channel, on a scale of 96 dB. They are read `stride` apart
    /// from index count - 1 on, each channel going on where the one before stopped.
    void DisplayBuffer(std::span<const std::int8_t> samples, int count, int stride);

protected:
    void OnDraw(XDrawLib& lib) override;

    /// Draws the channel's peak, if it has one.
    void ShowChannel(XDrawLib& lib, int channel) const;
    /// A lamp test: draws every LED of the first channel lit, and then dark.
    void SaveChannel(XDrawLib& lib) const;

private:
    static constexpr int kNoPeak = -1;

    struct Channel {
        float level = 0.0f;
        int litLeds = 0;
        int peakLed = kNoPeak;
        int peakFall = 0;  ///< How many LEDs the peak drops next.
    };

    int GetChannelCount() const { return static_cast<int>(channels_.size()); }
    int CountLitLeds(float level) const;
    XRect GetBarRect(int channel) const;
    XColor GetLedColor(int led, bool lit) const;
    void DrawLed(XDrawLib& lib, int channel, int led, bool lit) const;
    void DrawPictureBar(XDrawLib& lib, int channel) const;

    const int ledCount_;
    std::vector<Channel> channels_;
    XPic picture_;
    bool gradient_ = false;
    bool hold_ = false;
    bool showPeaks_ = true;
};

}  // namespace vorlane
