// The waveform editor's geometry and its mouse. See also XVorlaneDrawing.cpp.

#include "app/views/XVorlane.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/MemoSamp.h"
#include "toolkit/controls/ControlSupport.h"

namespace vorlane {
namespace {

constexpr int kLeftMargin = 38;
constexpr int kTopMargin = 12;
constexpr int kRightMargin = 18;
constexpr int kBottomMargin = 16;
constexpr XColor kFrameColor{100, 100, 100};

// The scale at zoom 0, with 992 frames in a pixel, and at zoom 1, with 2.
constexpr double kMostFramesPerPixel = 992;
constexpr double kFewestFramesPerPixel = 2;
/// Below 1, so that most of the slider's way is left for the fine scales.
constexpr double kZoomCurve = 0.4;
constexpr float kLevelGainSpan = 50;
/// How many frames MaxZoom shows before the one asked for.
constexpr std::int32_t kZoomLeadIn = 500;

constexpr int kMinScrollThumbWidth = 6;
/// Between the scroll track and the way of the zoom slider's thumb.
constexpr int kTrackGap = 5;
constexpr int kMarkerReach = 3;

/// The mouse goes through the whole range of the zoom in this many pixels.
constexpr float kZoomTravel = 134;
/// A zoom below this counts as none.
constexpr float kLeastZoom = 0.01f;
/// A slider ignores changes up to its step.
constexpr float kZoomStep = 0.001f;
constexpr float kLevelZoomStep = 0.01f;

}  // namespace

XVorlane::XVorlane(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kBlack);
    SetFramColor(kFrameColor);
    EnableMargins(true, true, true, true);
}

// Both objects are kept by pointer and not owned, so Reset has to be called before either is
// destroyed. The zoom and the level zoom carry over to the new sample, and only the scroll
// position returns to the start.
void XVorlane::SetSample(const VlpSamp& sample, const MemoSamp& source) {
    Reset();
    sample_ = &sample;
    source_ = &source;
    format_ = source.GetFormat();
    overview_.Build(source);
    view_.firstFrame = 0;
}

void XVorlane::Reset() {
    sample_ = nullptr;
    source_ = nullptr;
    format_ = {};
    press_ = {};  // an arrow key can change the sample in the middle of a drag
}

void XVorlane::EnableMargins(bool left, bool top, bool right, bool bottom) {
    margins_ = {left ? kLeftMargin : 0, top ? kTopMargin : 0, right ? kRightMargin : 0, bottom ? kBottomMargin : 0};
}

void XVorlane::MaxZoom(std::int32_t frame) {
    view_.zoom = frame < 0 ? 0 : 1;
    // Raising the frame to the lead-in first keeps the result from going below 0: frame 2000 gives
    // 1500, and frame 300 gives 0.
    view_.firstFrame = std::max(frame, kZoomLeadIn) - kZoomLeadIn;
    Redraw();
}

// Geometry

double XVorlane::GetFramesPerPixel() const {
    // The curve spends the coarse scales early. At zoom 0.5 a pixel holds about 242 frames, where
    // a straight line would give 497. The zoom has to stay within 0 to 1.
    return std::lerp(kMostFramesPerPixel, kFewestFramesPerPixel, std::pow(view_.zoom, kZoomCurve));
}

float XVorlane::GetLevelGain() const {
    // Squaring gives finer control at low levels: 0 gives a gain of 1, 0.5 gives 13.5 and 1 gives
    // 51.
    return 1 + kLevelGainSpan * view_.levelZoom * view_.levelZoom;
}

// Here and in xtos, x counts from the left of the wave area, so a caller with a mouse position
// takes off the left margin first. Frames before the visible part come out negative.
int XVorlane::stox(std::int32_t frame) const {
    return Truncate((static_cast<double>(frame) - view_.firstFrame) / GetFramesPerPixel());
}

// Gives the first frame of a pixel. At 2 frames per pixel, unscrolled, frames 10 and 11 both lie
// at x 5, and x 5 gives back 10. The result is not limited to the sample.
std::int32_t XVorlane::xtos(int x) const {
    return Truncate(std::trunc(x * GetFramesPerPixel()) + view_.firstFrame);
}

XRect XVorlane::GetWaveArea() const {
    const XRect local = GetLocalRect();
    return {margins_.left, margins_.top, local.right - margins_.right, local.bottom - margins_.bottom};
}

XRect XVorlane::GetBottomStrip() const {
    const XRect wave = GetWaveArea();
    return {wave.left, wave.bottom + 1, wave.right, GetLocalRect().bottom};
}

XRect XVorlane::GetScrollTrack() const {
    XRect track = GetBottomStrip().Expanded(-1);
    // In a very narrow view the slider would take more than there is; the limit keeps the track
    // from ending left of its start.
    track.right = std::max(track.left, track.right - kZoomSliderWidth - kTrackGap);
    return track;
}

int XVorlane::GetScrollThumbWidth() const {
    // Needs a sample, as format_.size is 0 without one. With 100,000 frames, 500 pixels of wave at
    // 40 frames each show a fifth, so a track of 400 gets a thumb of 80.
    const double shown = std::min(1.0, GetWaveArea().Width() * GetFramesPerPixel() / format_.size);
    return std::max(Truncate(shown * GetScrollTrack().Width()), kMinScrollThumbWidth);
}

std::int32_t XVorlane::GetFrame(Marker marker) const {
    if (marker == kSampleStart) return sample_->GetSampleStart();
    if (marker == kSampleEnd) return sample_->GetSampleEnd();
    return marker == kLoopStart ? sample_->GetLoopStart() : sample_->GetLoopEnd();
}

std::optional<int> XVorlane::GetMarkerX(Marker marker) const {
    if ((marker == kLoopStart || marker == kLoopEnd) && !sample_->IsLooped()) return std::nullopt;
    const int x = stox(GetFrame(marker));
    // A marker that is scrolled out of sight has no position, which also keeps FindMarker from
    // picking it.
    if (x < 0 || x >= GetWaveArea().Width()) return std::nullopt;
    return x;
}

// The mouse

XVorlane::Grip XVorlane::FindGrip(int x, int y) const {
    const XRect wave = GetWaveArea();
    // The strip below the wave is tested first, so the lower right corner belongs to the zoom
    // slider and the upper right one to the button. What is left, including the left and top
    // margins, counts as wave.
    if (y > wave.bottom) return x > wave.right - kZoomSliderWidth ? Grip::kZoomSlider : Grip::kScrollThumb;
    if (x > wave.right) return y < wave.top ? Grip::kFullSizeButton : Grip::kLevelSlider;
    return Grip::kWave;
}

/// Of several within reach, the one that is drawn on top.
std::optional<XVorlane::Marker> XVorlane::FindMarker(int x) const {
    for (const Marker marker : {kLoopEnd, kLoopStart, kSampleEnd, kSampleStart}) {
        const std::int32_t frame = GetFrame(marker);
        // Compares in frames, so the reach grows with the scale. At 2 frames per pixel,
        // unscrolled, a press at x 100 finds markers from frame 194 to 205.
        if (GetMarkerX(marker) && xtos(x - kMarkerReach) <= frame && frame < xtos(x + kMarkerReach)) return marker;
    }
    return std::nullopt;
}

bool XVorlane::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    if (!HasSample()) return true;

    const int waveX = x - margins_.left;
    // Keeps the view as it was at the press. The drags start from this copy, so rounding does not
    // add up and moving the mouse back restores the value.
    press_ = {.grip = FindGrip(x, y), .point = {x, y}, .view = view_, .frame = xtos(waveX)};
    if (press_.grip != Grip::kWave) return true;
    if (const std::optional marker = FindMarker(waveX)) {
        press_.grip = Grip::kMarker;
        press_.marker = *marker;
        Command(*marker, press_.frame);
    }
    return true;
}

void XVorlane::OnMouseMove(int x, int y, int /*modifiers*/) {
    const XRect wave = GetWaveArea();
    const View before = view_;
    switch (press_.grip) {
        case Grip::kZoomSlider: DragZoomSlider(x - press_.point.x); break;
        case Grip::kScrollThumb: DragScrollThumb(x - press_.point.x); break;
        case Grip::kLevelSlider: DragLevelSlider(y - press_.point.y); break;
        case Grip::kWave: DragWave(y - press_.point.y); break;
        case Grip::kMarker:
            // The marker itself is not moved here; the frame is only reported. Beyond the sides of
            // the wave nothing is sent, so the last frame reported stands.
            if (x >= wave.left && x <= wave.right) Command(press_.marker, xtos(x - wave.left));
            return;
        case Grip::kFullSizeButton:
        case Grip::kNone: return;
    }
    if (view_ != before) Redraw();
}

void XVorlane::OnMouseUp(int x, int y, int /*button*/) {
    // Ends the press on every release, whatever was held, and does so before the command goes out.
    if (std::exchange(press_, {}).grip != Grip::kFullSizeButton) return;
    // FindGrip also gives an answer for points outside the view, so that has to be ruled out
    // first. The button acts only if the press and the release are both on it.
    if (!GetLocalRect().InsideRect(x, y) || FindGrip(x, y) != Grip::kFullSizeButton) return;
    fullSize_ = !fullSize_;
    Command(kFullSize, fullSize_);
}

void XVorlane::DragZoomSlider(int dx) {
    const float zoom = std::clamp(press_.view.zoom + static_cast<float>(dx) / kZoomTravel, 0.0f, 1.0f);
    // Compares with the current zoom but computes from the press, so small moves are not lost:
    // they count once they add up to more than the step.
    if (std::abs(zoom - view_.zoom) <= kZoomStep) return;
    view_.zoom = zoom;
    if (zoom < kLeastZoom) view_.firstFrame = 0;
}

void XVorlane::DragScrollThumb(int dx) {
    const double framesPerTrackPixel = static_cast<double>(format_.size) / GetScrollTrack().Width();
    // The last position is where the thumb touches the end of the track. With 100,000 frames on a
    // track of 400, a pixel stands for 250 frames, and a thumb of 80 allows a first frame up to
    // 80,000.
    const double last = format_.size - std::trunc(framesPerTrackPixel * GetScrollThumbWidth());
    const double first = press_.view.firstFrame + std::trunc(framesPerTrackPixel * dx);
    view_.firstFrame = std::max(0, Truncate(std::min(first, last)));
}

void XVorlane::DragLevelSlider(int dy) {
    // The lower limit of 1 prevents a division by zero or a reversed direction when the view is
    // too low for the thumb.
    const auto travel = static_cast<float>(std::max(1, GetWaveArea().Height() - kThumbRoom));
    const float levelZoom = std::clamp(press_.view.levelZoom - static_cast<float>(dy) / travel, 0.0f, 1.0f);
    if (std::abs(levelZoom - view_.levelZoom) > kLevelZoomStep) view_.levelZoom = levelZoom;
}

/// Upwards zooms in. The frame that was pressed stays where it is.
void XVorlane::DragWave(int dy) {
    const float zoom = press_.view.zoom - static_cast<float>(dy) / kZoomTravel;
    view_.zoom = zoom < kLeastZoom ? 0 : std::min(zoom, 1.0f);
    // Relies on the zoom set just above, as GetFramesPerPixel reads it. With frame 10,000 pressed
    // 100 pixels into the wave, a scale of 2 gives a first frame of 9,800. Near the start of the
    // sample the limit of 0 wins, and the pressed frame then moves left.
    view_.firstFrame = std::max(0, press_.frame - Truncate(GetFramesPerPixel() * (press_.point.x - margins_.left)));
}

}  // namespace vorlane
