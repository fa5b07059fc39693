// What the waveform editor looks like.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "app/Palette.h"
#include "app/views/XVorlane.h"
#include "audio/MemoSamp.h"
#include "toolkit/controls/ControlSupport.h"
#include "util/Text.h"

namespace vorlane {
namespace {

// The drawing code only reads the view, the geometry and the sample. Positions come from the same
// functions that the mouse code uses, so a change to the look that moves something must be matched
// there.
constexpr XColor kNoSampleTextColor{30, 30, 50};
constexpr XColor kWaveTopColor{0, 0, 80};
constexpr XColor kWaveBottomColor{0, 0, 30};
constexpr XColor kMarginColor{50, 60, 80};
constexpr XColor kLevelLabelColor{180, 200, 200};
constexpr XColor kTickColor{200, 200, 200};
constexpr XColor kButtonColor{240, 240, 100};
constexpr XColor kButtonIconColor{80, 80, 100};
constexpr XColor kScrollTrackColor{80, 80, 140};
constexpr XColor kThumbColor{140, 140, 255};
constexpr XColor kGripColor{120, 120, 200};
constexpr XColor kSampleMarkerColor{100, 240, 140};
constexpr XColor kCrossFadeColor{180, 100, 120};

/// Between a full-scale wave and the edge of its band.
constexpr int kWaveClearance = 2;
/// A band gets one step of level labels for each time that this fits into its height.
constexpr int kLevelStepHeight = 80;
constexpr XPoint kLevelLabelOffset{2, -6};

// DrawRuler halves this until two ticks are close enough together, so the spacing is one of 10, 5,
// 2.5, 1.25 seconds and so on.
constexpr double kLongestTickSeconds = 10;
constexpr int kWidestTickSpacing = 200;
constexpr int kTickLabelRoom = 32;
constexpr XPoint kTickLabelOffset{4, 1};

constexpr int kThumbBevel = 2;
/// From the start of a slider's thumb.
constexpr std::array kGripLines{7, 10, 13, 16};
constexpr int kGripInset = 4;
/// By how much the zoom slider's box is wider than the way of its thumb.
constexpr int kZoomSliderPadding = 4;

// A fade narrower than this many pixels is not drawn. The test also keeps out a fade of no length,
// by which DrawCrossFade would otherwise divide.
constexpr int kMinCrossFadeWidth = 10;

/// The flags of the markers, relative to the top of their line.
const XRegn kStartFlag{{1, 1}, {6, 1}, {11, 6}, {6, 11}, {1, 11}};
// The start flag has its tip on the right and the end flag on the left, so the two point at each
// other, into the range that they enclose.
const XRegn kEndFlag{{-5, 1}, {0, 1}, {0, 11}, {-5, 11}, {-10, 6}};
constexpr int kStartLetterX = 1;
constexpr int kEndLetterX = -6;
constexpr int kMarkerTop = 2;

}  // namespace

/// The place of one channel.
struct XVorlane::Band {
    int channel;
    XRect rect;
    // The level zoom as a factor. Above 1, loud parts reach beyond the band and DrawWave has to
    // clip them.
    float gain;

    int GetMiddle() const { return rect.top + rect.Height() / 2; }
    int GetY(std::int16_t value) const {
        const auto fullHeight = static_cast<float>(rect.Height() / 2 - kWaveClearance);
        // Pixel rows count downwards, so positive values are subtracted from the middle. In a band
        // 200 high, a full-scale value at gain 1 stands 100 - 2 = 98 pixels above it.
        return GetMiddle() - static_cast<int>(value * gain * fullHeight / WaveExtent::kFullScale);
    }
};

void XVorlane::OnDraw(XDrawLib& lib) {
    // Everything below relies on this test: sample_ is dereferenced for the loop, and the scroll
    // thumb divides by the sample's size.
    if (!HasSample()) {
        lib.SetTextFont(XFont::kNormal);
        lib.SetTextColor(kNoSampleTextColor);
        return lib.DrawText("No sample to display", GetLocalRect());
    }

    // The wave fills its background first and the markers come last, as their lines start in the
    // ruler and run down across the wave.
    DrawChannels(lib);
    if (margins_.top > 0) DrawRuler(lib);
    if (margins_.top > 0 && margins_.right > 0) DrawFullSizeButton(lib);
    if (margins_.right > 0) DrawLevelSlider(lib);
    if (margins_.bottom > 0) DrawBottomStrip(lib);

    DrawMark(lib, kSampleStart);
    DrawMark(lib, kSampleEnd);
    // A loop that ends at frame 0 counts as none, so neither its markers nor its fade appear.
    if (!sample_->IsLooped() || sample_->GetLoopEnd() == 0) return;
    DrawMark(lib, kLoopStart);
    DrawMark(lib, kLoopEnd);
    DrawCrossFade(lib);
}

// The wave

void XVorlane::DrawChannels(XDrawLib& lib) const {
    const XRect wave = GetWaveArea();
    lib.FillGradRect(wave, kWaveTopColor, kWaveBottomColor);

    // Multiplying before dividing keeps rounding from adding up. With a height of 100 and three
    // channels the borders lie 0, 33, 66 and 100 pixels down, and each band starts where the one
    // before it ends.
    const auto border = [&](int channel) { return wave.top + channel * wave.Height() / format_.channels; };
    for (int channel = 0; channel < format_.channels; ++channel) {
        const XRect rect{wave.left, border(channel), wave.right, border(channel + 1)};
        DrawWave(lib, {channel, rect, GetLevelGain()});
        if (channel > 0) lib.DrawLines({{rect.left, rect.top}, {rect.right, rect.top}}, palette::kWaveAxis);
    }
    // DrawWave leaves the clipping at the last band. Without this the margins and markers that
    // follow would be cut off.
    lib.SetClipping(GetLocalRect());
}

void XVorlane::DrawWave(XDrawLib& lib, const Band& band) const {
    const auto [left, top, right, bottom] = band.rect;
    // Starts at 0 and not at the wave's left edge, since the level labels stand in the margin.
    // Above and below, it stops an amplified wave from running into the neighbouring channel.
    lib.SetClipping({0, top, right, bottom});
    if (margins_.left > 0) lib.FillSolidRect({0, top, left - 1, bottom}, kMarginColor);
    if (levelScale_ != LevelScale::kDecibels) DrawLevelLabels(lib, band);
    lib.DrawLines({{left, band.GetMiddle()}, {right, band.GetMiddle()}}, palette::kWaveAxis);

    lib.SetPenColor(palette::kWaveChannels[band.channel]);
    // Once a column spans more than one block of the overview, its stored extents are fine enough
    // and the frames need not be read. Closer in, they would be too coarse. Both ways use the pen
    // colour set above.
    GetFramesPerPixel() > WaveOverview::kBlockFrames ? DrawFromOverview(lib, band) : DrawFromFrames(lib, band);
}

void XVorlane::DrawLevelLabels(XDrawLib& lib, const Band& band) const {
    // A band 250 high gets 3 steps, with labels at one third and two thirds of the way to the
    // edge. One under 160 gets fewer than two steps and so no labels.
    const int steps = band.rect.Height() / kLevelStepHeight;
    lib.SetTextColor(kLevelLabelColor);
    for (int step = 1; step < steps; ++step) {
        // The labels stay in place while the gain changes what they mean. With 4 steps and a gain
        // of 2, the first stands for 1 / (2 * 4) = 0.125, shown as 12.50 %.
        const double level = step / (static_cast<double>(band.gain) * steps);
        const std::string text = levelScale_ == LevelScale::kPercent
                                     ? Format("%.2f %%", 100 * level)
                                     : Format("%d", Truncate(WaveExtent::kFullScale * level));
        const int distance = band.rect.Height() / 2 * step / steps;
        // The same text goes above and below the middle, without a sign.
        for (const int y : {band.GetMiddle() - distance, band.GetMiddle() + distance}) {
            lib.DrawText(text, kLevelLabelOffset.x, y + kLevelLabelOffset.y);
        }
    }
}

void XVorlane::DrawFromOverview(XDrawLib& lib, const Band& band) const {
    // Rounded up, so that no block between two columns is skipped and no peak gets lost. At 2.5
    // blocks to a pixel each column takes 3, and neighbours overlap a little.
    const int blocksPerColumn = Truncate(GetFramesPerPixel() / WaveOverview::kBlockFrames) + 1;
    // A sample that ends inside the view leaves the rest of the band empty.
    const int columns = std::min(band.rect.Width(), stox(format_.size));
    for (int x = 0; x < columns; ++x) {
        const WaveExtent extent = overview_.GetExtent(band.channel, xtos(x), blocksPerColumn);
        lib.MoveTo(band.rect.left + x, band.GetY(extent.min));
        lib.LineTo(band.rect.left + x, band.GetY(extent.max));
    }
}

/// Here the columns are joined, as they may hold too few frames to overlap.
void XVorlane::DrawFromFrames(XDrawLib& lib, const Band& band) const {
    std::vector<std::int16_t> frames;
    for (int x = 0; x < band.rect.Width() && xtos(x) < format_.size; ++x) {
        // The frames are interleaved, so the buffer needs room for all channels although only one
        // is drawn. The column that holds the sample's end is cut short, lest it read past it.
        frames.resize((std::min(xtos(x + 1), format_.size) - xtos(x)) * format_.channels);
        source_->GetSamples(frames, xtos(x));
        const WaveExtent extent = WaveExtent::Of(frames, band.channel, format_.channels);
        // Sets the pen down at the first column. Without it the first line would come from
        // wherever the pen was last.
        if (x == 0) lib.MoveTo(band.rect.left, band.GetY(extent.min));
        // Goes from the previous column's maximum to this one's minimum, which is what joins the
        // columns.
        lib.LineTo(band.rect.left + x, band.GetY(extent.min));
        lib.LineTo(band.rect.left + x, band.GetY(extent.max));
    }
}

// The margins

void XVorlane::DrawRuler(XDrawLib& lib) const {
    const XRect wave = GetWaveArea();
    lib.FillSolidRect({0, 0, wave.right, wave.top - 1}, kMarginColor);
    lib.SetTextFont(XFont::kNormal);
    lib.SetTextColor(kWhite);

    // At 0.01 seconds per pixel, 200 pixels are 2 seconds, so 10 is halved to 5, 2.5 and then
    // 1.25, which puts the ticks 125 pixels apart. Zoomed far out it stays at 10 and the ticks
    // move closer together.
    double seconds = kLongestTickSeconds;
    while (seconds > kWidestTickSpacing * GetFramesPerPixel() / format_.rate) seconds /= 2;
    // At least one frame, as the interval is a divisor below and the step of the loop.
    const std::int32_t interval = std::max(1, Truncate(seconds * format_.rate));

    // No tick begins in the last pixels, where its label would not fit.
    const std::int32_t end = xtos(wave.Width() - kTickLabelRoom);
    // Starts from a multiple of the interval, so the ticks keep to their frames while the view
    // scrolls: from frame 100000 with an interval of 55125, the first is 55125. The wider type
    // lets the last step go past the 32-bit range without overflow.
    for (std::int64_t frame = view_.firstFrame / interval * interval; frame < end; frame += interval) {
        const int x = wave.left + stox(static_cast<std::int32_t>(frame));
        // The first multiple may lie before the view.
        if (x < wave.left) continue;
        lib.DrawLines({{x, wave.top - 2}, {x, 0}}, kTickColor);
        lib.DrawText(Format("%.2f", static_cast<double>(frame) / format_.rate), x + kTickLabelOffset.x,
                     kTickLabelOffset.y);
    }
}

void XVorlane::DrawFullSizeButton(XDrawLib& lib) const {
    const int r = GetWaveArea().right;
    const int t = GetWaveArea().top;
    lib.Fill3dRect({r, 0, GetLocalRect().right - 1, t - 2}, kButtonColor);
    // A small window in front of a large one.
    lib.DrawRect({r + 1, t - 7, r + 6, t - 3}, kButtonIconColor);
    lib.DrawLines({{r + 3, t - 7}, {r + 3, t - 10}, {r + 15, t - 10}, {r + 15, t - 4}, {r + 6, t - 4}},
                  kButtonIconColor);
}

void XVorlane::DrawLevelSlider(XDrawLib& lib) const {
    const XRect wave = GetWaveArea();
    const XRect strip{wave.right + 1, wave.top, GetLocalRect().right, wave.bottom};
    lib.FillSolidRect(strip, kMarginColor);
    lib.DrawRect(strip, GetFramColor());

    XRect thumb = strip.Expanded(-1);
    // The thumb rests at the bottom for zoom 0 and rises with it. In a wave area 224 high it has
    // 200 pixels to travel, so zoom 0.5 lifts it by 100.
    thumb.bottom -= Truncate(static_cast<float>(wave.Height() - kThumbRoom) * view_.levelZoom);
    thumb.top = thumb.bottom - kThumbLength + 1;
    lib.FillSolidRect(thumb, kThumbColor, kThumbBevel);
    for (const int offset : kGripLines) {
        const int y = thumb.top + offset;
        lib.DrawLines({{thumb.left + kGripInset, y}, {thumb.right - kGripInset, y}}, kGripColor);
    }
}

void XVorlane::DrawBottomStrip(XDrawLib& lib) const {
    const XRect strip = GetBottomStrip();
    lib.FillSolidRect(strip, kScrollTrackColor);
    lib.DrawRect(strip, kBlack);
    DrawZoomSlider(lib);

    const XRect track = GetScrollTrack();
    XRect thumb = track;
    // The thumb's start shows the first frame's share of the sample: frame 25000 of 100000 puts it
    // 100 pixels into a track 400 wide.
    thumb.left += Truncate(std::min(1.0, static_cast<double>(view_.firstFrame) / format_.size) * track.Width());
    thumb.left = std::min(thumb.left, track.right);
    // Near the end of the sample the thumb is cut short and does not leave the track.
    thumb.right = std::min(thumb.left + GetScrollThumbWidth() - 1, track.right);
    lib.FillSolidRect(thumb, kThumbColor, kThumbBevel);
}

void XVorlane::DrawZoomSlider(XDrawLib& lib) const {
    XRect box = GetBottomStrip();
    box.left = box.right - (kZoomSliderWidth + kZoomSliderPadding) + 1;
    lib.FillSolidRect(box, kMarginColor);
    lib.DrawRect(box, kBlack);

    XRect thumb = box.Expanded(-1);
    // The thumb travels 140 - 24 = 116 pixels, so zoom 0.5 moves it 58 to the right.
    thumb.left = thumb.right - kZoomSliderWidth + Truncate((kZoomSliderWidth - kThumbRoom) * view_.zoom);
    thumb.SetWidth(kThumbLength);
    lib.FillSolidRect(thumb, kThumbColor, kThumbBevel);
    for (const int offset : kGripLines) {
        const int x = thumb.left + offset;
        lib.DrawLines({{x, thumb.top + kGripInset}, {x, thumb.bottom - kGripInset}}, kGripColor);
    }
}

// The points

void XVorlane::DrawMark(XDrawLib& lib, Marker marker) const {
    const std::optional<int> column = GetMarkerX(marker);
    if (!column) return;
    const bool ofLoop = marker == kLoopStart || marker == kLoopEnd;
    const bool starts = marker == kSampleStart || marker == kLoopStart;
    const XColor color = ofLoop ? palette::kLoopMarker : kSampleMarkerColor;

    const XRect wave = GetWaveArea();
    const int x = wave.left + std::max(*column, 1);  // column 0 may lie under the frame
    lib.DrawLines({{x, kMarkerTop}, {x, wave.bottom}}, color);

    // A copy, because Offset moves the region itself and the constant serves every marker.
    XRegn flag = starts ? kStartFlag : kEndFlag;
    flag.Offset(x, 0);
    lib.FillRegn(flag, color);
    lib.SetTextFont(XFont::kSmall);
    lib.SetTextColor(kBlack);
    lib.DrawText(ofLoop ? "L" : "S", x + (starts ? kStartLetterX : kEndLetterX), kMarkerTop);
}

/// The two curves of equal power, and a line where they begin.
void XVorlane::DrawCrossFade(XDrawLib& lib) const {
    const XRect wave = GetWaveArea();
    const std::int32_t length = sample_->GetLoopFade();
    const std::int32_t firstFrame = sample_->GetLoopEnd() - length;
    const int begin = stox(firstFrame);
    const int end = stox(sample_->GetLoopEnd());
    // Leaves out a fade that lies wholly beside the view as well as one that is too narrow. A
    // length of 0 makes both ends equal and returns here, before the division.
    if (begin >= wave.Width() || end < 0 || end - begin < kMinCrossFadeWidth) return;

    for (int column = std::max(begin, 0); column <= std::min(end, wave.Width() - 1); ++column) {
        // The first frame of a column can lie slightly outside the fade, and a negative power
        // would have no square root.
        const double progress = std::clamp(static_cast<double>(xtos(column) - firstFrame) / length, 0.0, 1.0);
        // The heights are square roots, so their squares add up to 1. A quarter of the way
        // through, in a wave 200 high, the points stand 173 and 100 pixels above the bottom.
        for (const double power : {1 - progress, progress}) {
            const XPoint point{wave.left + column, wave.bottom - Truncate(wave.Height() * std::sqrt(power))};
            lib.DrawLines({point, point}, kCrossFadeColor);
        }
    }
    // When the fade begins left of the view, its curves start at the edge and the line is left
    // out.
    if (begin > 0) lib.DrawLines({{wave.left + begin, wave.top}, {wave.left + begin, wave.bottom}}, kCrossFadeColor);
}

}  // namespace vorlane
