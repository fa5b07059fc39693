#pragma once

#include <cstdint>
#include <optional>

#include "app/views/WaveOverview.h"
#include "fileio/SampleFormat.h"
#include "toolkit/XControl.h"
#include "util/FourCC.h"

namespace vorlane {

class MemoSamp;
class VlpSamp;

/// The waveform editor: a band for each channel, with a ruler, a scroll bar, sliders for the time and the level zoom,
/// and markers for the sample's points.
///
/// It changes nothing itself. A marker that is clicked or dragged sends Command(Marker, frame), for the window to apply
/// and then redraw; the button in the corner sends Command(kFullSize, whether the view should fill the window).
class XVorlane : public XControl {
public:
    enum Marker : int { kSampleStart = 0, kSampleEnd = 1, kLoopStart = 2, kLoopEnd = 3 };
    static constexpr int kFullSize = FourCC("zoom");

    /// How the left margin is labelled.
    enum class LevelScale {
        kDecibels = 0,  ///< Has no labels.
        kPercent = 1,
        kValue = 2,
    };

    XVorlane(XContainer& owner, XRect rect, int command);

    // These do not redraw.

    /// Shows a sample that `source` has loaded, from its first frame. Both must last until Reset.
    void SetSample(const VlpSamp& sample, const MemoSamp& source);
    void Reset();
    /// The next click on the corner button asks for the full size again.
    void ResetFullZoom() { fullSize_ = false; }
    /// All are on at first.
    void EnableMargins(bool left, bool top, bool right, bool bottom);
    void SetLevelScale(LevelScale scale) { levelScale_ = scale; }

    using XControl::SetCursor;
    /// The frame being played, or -1. It is not shown.
    void SetCursor(std::int32_t /*frame*/) {}

    /// Zooms all the way in around a frame or, for a negative one, all the way out. Redraws.
    void MaxZoom(std::int32_t frame);

    /// Where a marker stands in the sample that is shown.
    std::int32_t GetFrame(Marker marker) const;

    /// From frames to pixels and back, counting from the left edge of the wave area.
    int stox(std::int32_t frame) const;
    std::int32_t xtos(int x) const;

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    static constexpr int kZoomSliderWidth = 140;
    static constexpr int kThumbLength = 23;
    /// A slider's thumb travels this much less than the slider is long.
    static constexpr int kThumbRoom = kThumbLength + 1;

    struct Margins {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    enum class Grip { kNone, kZoomSlider, kScrollThumb, kLevelSlider, kFullSizeButton, kMarker, kWave };

    /// What is shown of the sample.
    struct View {
        std::int32_t firstFrame = 0;
        float zoom = 0;       ///< From 0 to 1.
        float levelZoom = 0;  ///< Likewise.

        bool operator==(const View&) const = default;
    };

    /// What the mouse took hold of, and how things stood then.
    struct Press {
        Grip grip = Grip::kNone;
        XPoint point{};
        View view{};
        std::int32_t frame = 0;  ///< Under the point.
        Marker marker = kSampleStart;
    };

    // Geometry.

    bool HasSample() const { return format_.size > 0; }
    double GetFramesPerPixel() const;
    float GetLevelGain() const;
    XRect GetWaveArea() const;
    XRect GetBottomStrip() const;
    XRect GetScrollTrack() const;
    int GetScrollThumbWidth() const;
    /// From the left edge of the wave area; none for a marker that is not shown.
    std::optional<int> GetMarkerX(Marker marker) const;

    // The mouse.

    Grip FindGrip(int x, int y) const;
    std::optional<Marker> FindMarker(int x) const;
    void DragZoomSlider(int dx);
    void DragScrollThumb(int dx);
    void DragLevelSlider(int dy);
    void DragWave(int dy);

    // Drawing, in XVorlaneDrawing.cpp.

    struct Band;

    void DrawChannels(XDrawLib& lib) const;
    void DrawWave(XDrawLib& lib, const Band& band) const;
    void DrawLevelLabels(XDrawLib& lib, const Band& band) const;
    void DrawFromOverview(XDrawLib& lib, const Band& band) const;
    void DrawFromFrames(XDrawLib& lib, const Band& band) const;
    void DrawRuler(XDrawLib& lib) const;
    void DrawFullSizeButton(XDrawLib& lib) const;
    void DrawLevelSlider(XDrawLib& lib) const;
    void DrawBottomStrip(XDrawLib& lib) const;
    void DrawZoomSlider(XDrawLib& lib) const;
    void DrawMark(XDrawLib& lib, Marker marker) const;
    void DrawCrossFade(XDrawLib& lib) const;

    const VlpSamp* sample_ = nullptr;
    const MemoSamp* source_ = nullptr;
    SampleFormat format_;
    WaveOverview overview_;

    Margins margins_;
    LevelScale levelScale_ = LevelScale::kDecibels;
    bool fullSize_ = false;
    View view_;
    Press press_;
};

}  // namespace vorlane
