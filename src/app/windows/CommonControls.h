#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/XRect.h"
#include "util/XMessenger.h"

// Controls that look and work alike in every window.

namespace vorlane {

class XContainer;
class XFrame;
class XPane;
class XTextBox;
class XVuMeter;

/// A striped background, over the whole window unless a rectangle is given.
XPane* AddPane(XContainer& owner, XRect rect = {0, 0, 0, 0});
XFrame* AddFrame(XContainer& owner, XRect rect, std::string_view title = {});
/// A text box that looks like the lit display of an instrument.
XTextBox* AddDisplay(XContainer& owner, XRect rect, int command = 0);

/// Has the audio bus send AudioBus::kPeakMessage to the window, as often as a meter needs it.
void RequestInputPeaks(WindowRef window);
/// Takes the first parameter of that message.
void ShowInputPeaks(XVuMeter& meter, std::intptr_t slot);

}  // namespace vorlane
