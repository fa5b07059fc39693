#pragma once

#include <array>

#include "toolkit/XColor.h"

namespace vorlane {

class XApp;
class XControl;

/// The colours that several windows use.
namespace palette {

inline constexpr XColor kPaneBack{110, 115, 136};
inline constexpr XColor kPaneGrid{113, 118, 140};

/// Frames, and the labels, faders and check boxes on them.
inline constexpr XColor kFrameBack{93, 98, 116};
inline constexpr XColor kFrameGrid{97, 101, 120};

/// Text boxes and edit boxes.
inline constexpr XColor kFieldBack{230, 230, 225};
inline constexpr XColor kFieldText{0, 0, 60};
inline constexpr XColor kFieldFrame{75, 75, 75};

/// Boxes that look like the lit display of an instrument.
inline constexpr XColor kDisplayBack{37, 37, 73};
inline constexpr XColor kDisplayText{200, 240, 255};
inline constexpr XColor kDisplayFrame{80, 80, 90};

/// Waveforms: the left and the right channel, the lines around them, and the loop points.
inline constexpr std::array<XColor, 2> kWaveChannels{{{100, 140, 240}, {225, 140, 100}}};
inline constexpr XColor kWaveAxis{100, 100, 100};
inline constexpr XColor kLoopMarker{240, 240, 140};

}  // namespace palette

/// Gives the control classes the colours that they have unless a window sets others.
void RegisterControlColors(XApp& app);

/// The striped background of a window.
void SetPaneColors(XControl& pane);

}  // namespace vorlane
