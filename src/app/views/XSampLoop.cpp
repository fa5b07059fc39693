/*
 * Shows a waveform with its loop over the search regions, and turns drags into percentages.
 * SetSample reduces the source to one extent per channel and column, so drawing never reads the
 * audio again; a view that changes width needs SetSample once more. A press picks a handle and
 * notes the setting it stands for, moves send the new value through Command, and the release lets
 * go. The settings are only read here, so what is drawn follows the drag once the owner has stored
 * the value.
 */
#include "app/views/XSampLoop.h"

#include <algorithm>
#include <cstdint>

#include "app/Palette.h"
#include "audio/MemoSamp.h"
#include "project/VlpSamp.h"
#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr XColor kStartColor{0, 120, 60};
constexpr XColor kEndColor{0, 60, 120};
constexpr XColor kSizeHandleColor{200, 50, 100};
constexpr XColor kMovingColor{255, 255, 100};
constexpr XColor kSizingColor{255, 50, 50};

constexpr int kHandleSize = 9;
/// A short loop has no search size; its region only marks the place.
constexpr float kShortRegionSize = 0.05f;
/// A little more than the range of a sample, so that a full-scale wave stays off the frame.
constexpr int kRowRange = 66000;

}  // namespace

XSampLoop::XSampLoop(XContainer& owner, XRect rect, int command, const AutoLoopSettings& settings)
    : XControl(owner, rect, command), settings_(settings) {
    SetFramColor({60, 60, 60});
}

void XSampLoop::SetSample(const MemoSamp& source, const VlpSamp* sample) {
    const SampleFormat format = source.GetFormat();
    // A source without frames counts as no sample, and the null pointer then stops OnDraw before
    // it touches overview_.
    sample_ = format.size > 0 ? sample : nullptr;
    if (!sample_) return;

    const std::int64_t width = GetLocalRect().Width();
    overview_.assign(format.channels, std::vector<WaveExtent>(width));
    // Needs 64 bits: 26,460,000 frames times column 500 is 13,230,000,000. Taking both ends of a
    // column from this one formula leaves no gaps between columns.
    const auto firstFrame = [&](std::int64_t column) { return column * format.size / width; };
    std::vector<std::int16_t> frames;
    for (int column = 0; column < width; ++column) {
        // At least one frame is read, because a short sample has fewer frames than the view has
        // columns. With 100 frames on 400 columns, columns 0 to 3 all show frame 0.
        frames.resize(std::max<std::int64_t>(firstFrame(column + 1) - firstFrame(column), 1) * format.channels);
        source.GetSamples(frames, firstFrame(column));
        for (int channel = 0; channel < format.channels; ++channel) {
            overview_[channel][column] = WaveExtent::Of(frames, channel, format.channels);
        }
    }
}

int XSampLoop::ToColumn(float fraction) const {
    return Truncate(static_cast<float>(GetLocalRect().right) * fraction);
}

// Drawing

void XSampLoop::OnDraw(XDrawLib& lib) {
    if (!sample_) return;
    // The regions are filled areas and have to come first, or they would cover the waveform and
    // the loop lines.
    DrawRegions(lib);
    DrawWaveform(lib);
    if (sample_->IsLooped()) DrawLoop(lib);
}

void XSampLoop::DrawRegions(XDrawLib& lib) const {
    const int start = ToColumn(settings_.searchStart);
    if (settings_.type == LoopType::kShort) {
        // The limit of 1 keeps the region inside the view when the search starts near the end of
        // the sample.
        DrawRegion(lib, start, ToColumn(std::min(settings_.searchStart + kShortRegionSize, 1.0f)), kStartRegion);
        return;
    }
    // The start region reaches forwards from searchStart, the end region backwards from searchEnd.
    // On a view whose right is 400, a start of 0.25, an end of 0.75 and a size of 0.125 give 100
    // to 150 and 250 to 300.
    const int size = ToColumn(settings_.searchSize);
    const int end = ToColumn(settings_.searchEnd);
    DrawRegion(lib, start, start + size, kStartRegion);
    DrawRegion(lib, end - size, end, kEndRegion);
}

void XSampLoop::DrawRegion(XDrawLib& lib, int left, int right, Handle region) const {
    const XRect rect{left, 0, right, GetLocalRect().bottom};
    lib.FillSolidRect(rect, region == kStartRegion ? kStartColor : kEndColor);
    if (handle_ == region) lib.DrawRect(rect.Expanded(-1), kMovingColor);
    if (settings_.type == LoopType::kShort) return;

    // The grip sits on the side that moves when the size changes: the right of the start region,
    // the left of the end region.
    const int gripLeft = region == kStartRegion ? right - (kHandleSize - 1) : left;
    const XRect grip{gripLeft, rect.bottom - (kHandleSize - 1), gripLeft + kHandleSize - 1, rect.bottom};
    lib.FillSolidRect(grip, kSizeHandleColor);
    lib.DrawRect(grip, kBlack);
    // Both regions share one searchSize, so dragging either grip marks both.
    if (handle_ == kStartSize || handle_ == kEndSize) lib.DrawRect(rect.Expanded(-1), kSizingColor);
}

void XSampLoop::DrawWaveform(XDrawLib& lib) const {
    XRect row = GetLocalRect();
    const int height = row.Height() / static_cast<int>(overview_.size());
    row.SetHeight(height);
    for (std::size_t channel = 0; channel < overview_.size(); ++channel, row.Offset(0, height)) {
        // Measures from the middle of the row. In a row 132 high, -32768 lands 1 pixel below its
        // top and 32767 lands 131 below.
        const auto toY = [&](int value) { return row.top + height / 2 + value * height / kRowRange; };
        for (int x = 0; const WaveExtent extent : overview_[channel]) {
            lib.DrawLines({{x, toY(extent.min)}, {x, toY(extent.max)}}, palette::kWaveChannels[channel]);
            ++x;
        }
        lib.DrawRect(row, palette::kWaveAxis);
    }
}

void XSampLoop::DrawLoop(XDrawLib& lib) const {
    for (const std::int32_t frame : {sample_->GetLoopStart(), sample_->GetLoopEnd()}) {
        const int x = ToColumn(FractionOfRange(frame, 0, sample_->GetSize()));
        lib.DrawLines({{x, 0}, {x, GetLocalRect().bottom}}, palette::kLoopMarker);
    }
}

// Dragging

std::optional<XSampLoop::Handle> XSampLoop::FindHandle(int x, int y) const {
    const int startRight = ToColumn(settings_.searchStart + settings_.searchSize);
    const int endLeft = ToColumn(settings_.searchEnd - settings_.searchSize);
    const bool atBottom = y >= GetLocalRect().bottom - kHandleSize;
    // Each grip lies inside its region, so it is tested before that region, or it could not be
    // reached. Where the two regions overlap, the start region wins.
    if (atBottom && x >= startRight - kHandleSize && x <= startRight) return kStartSize;
    if (x >= ToColumn(settings_.searchStart) && x <= startRight) return kStartRegion;
    if (x < endLeft) return std::nullopt;
    if (atBottom && x <= endLeft + kHandleSize) return kEndSize;
    if (x > ToColumn(settings_.searchEnd)) return std::nullopt;
    return kEndRegion;
}

bool XSampLoop::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    handle_ = FindHandle(x, y);
    if (!handle_) return false;
    dragStartX_ = x;
    // Both grips change searchSize, which makes it the default; the two region handles replace it.
    dragBase_ = settings_.searchSize;
    if (handle_ == kStartRegion) dragBase_ = settings_.searchStart;
    if (handle_ == kEndRegion) dragBase_ = settings_.searchEnd;
    Redraw();
    return true;
}

void XSampLoop::OnMouseMove(int x, int /*y*/, int /*modifiers*/) {
    if (!handle_) return;
    const float delta = static_cast<float>(x - dragStartX_) / static_cast<float>(GetLocalRect().right);
    // The end region's grip is on its left side, so moving left makes the region larger and the
    // sign turns round.
    const float value = handle_ == kEndSize ? dragBase_ - delta : dragBase_ + delta;
    // The value is worked out from the press, not from the last percentage sent, so the rounding
    // does not add up. From 0.25, a move of 50 pixels on a right of 400 gives 0.375 and sends 37.
    Command(*handle_, Truncate(std::clamp(value, 0.0f, 1.0f) * 100));
}

void XSampLoop::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    handle_.reset();
    Redraw();
}

}  // namespace vorlane
