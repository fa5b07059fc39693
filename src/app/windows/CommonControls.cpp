/*
 * Creates the controls that windows share, with their look set in one place, and brings input
 * levels from the audio bus to a meter. A window first calls RequestInputPeaks and then, for each
 * message it gets, hands the slot to ShowInputPeaks.
 */
#include "app/windows/CommonControls.h"

#include <span>

#include "app/Globals.h"
#include "app/Palette.h"
#include "toolkit/controls/XFrame.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XVuMeter.h"

namespace vorlane {

XPane* AddPane(XContainer& owner, XRect rect) {
    XPane* const pane = owner.Add<XPane>(rect);
    SetPaneColors(*pane);
    return pane;
}

XFrame* AddFrame(XContainer& owner, XRect rect, std::string_view title) {
    XFrame* const frame = owner.Add<XFrame>(rect);
    frame->SetLabel(title);
    return frame;
}

XTextBox* AddDisplay(XContainer& owner, XRect rect, int command) {
    XTextBox* const box = owner.Add<XTextBox>(rect, command);
    box->SetBackColor(palette::kDisplayBack);
    box->SetTextColor(palette::kDisplayText);
    box->SetFramColor(palette::kDisplayFrame);
    return box;
}

void RequestInputPeaks(WindowRef window) {
    constexpr float kMeterSeconds = 0.2f;
    g_bus->SetPeak(window, AudioBus::kPeakMessage, kMeterSeconds);
}

void ShowInputPeaks(XVuMeter& meter, std::intptr_t slot) {
    // The message carries only a slot number; the levels themselves are fetched from the bus here.
    const AudioBus::Peaks peaks = g_bus->GetPeak(static_cast<int>(slot));
    // The meter gets the first kEngineChannels peaks and no others.
    meter.SetLevel(std::span(peaks).first(kEngineChannels));
}

}  // namespace vorlane
