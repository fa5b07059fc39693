#pragma once

#include <optional>
#include <vector>

#include "app/views/WaveOverview.h"
#include "project/ProjectSettings.h"
#include "toolkit/XControl.h"

namespace vorlane {

class MemoSamp;
class VlpSamp;

/// A sample with its loop, over the two regions in which a loop's start and end are looked for. Dragging a region or
/// its size handle sends Command(Handle, percent); the window then changes the settings and redraws.
class XSampLoop : public XControl {
public:
    enum Handle : int { kStartRegion = 0, kEndRegion = 1, kStartSize = 2, kEndSize = 3 };

    /// The settings are read at every drawing, and must outlive the view.
    XSampLoop(XContainer& owner, XRect rect, int command, const AutoLoopSettings& settings);

    /// Takes the waveform from what the source holds now. Null shows nothing. Does not redraw.
    void SetSample(const MemoSamp& source, const VlpSamp* sample);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    int ToColumn(float fraction) const;
    std::optional<Handle> FindHandle(int x, int y) const;
    void DrawRegion(XDrawLib& lib, int left, int right, Handle region) const;
    void DrawRegions(XDrawLib& lib) const;
    void DrawWaveform(XDrawLib& lib) const;
    void DrawLoop(XDrawLib& lib) const;

    const AutoLoopSettings& settings_;
    const VlpSamp* sample_ = nullptr;
    std::vector<std::vector<WaveExtent>> overview_;  ///< By channel, then by column.

    std::optional<Handle> handle_;  ///< The one being dragged.
    int dragStartX_ = 0;
    float dragBase_ = 0;
};

}  // namespace vorlane
