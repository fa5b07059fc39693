#pragma once

#include <cstdint>

#include "audio/AudioBus.h"

namespace vorlane {

/// What task windows and other threads can tell the main window, with the two parameters of each:
///
///     PostWindowMsg(GetParentHandle(), kMainSelectSample, key, velocity);
enum MainMessage : std::uint32_t {
    kMainRecordingStarts = 5,  ///< Locks the mapping.
    kMainShowProgram = 6,      ///< (index)
    /// (key, velocity), or (-1, -1) for none. Selects the zone, and shows and plays its sample.
    kMainSelectSample = 7,
    kMainDeleteSample = 8,     ///< (key, velocity) of the current program, with its file.
    kMainMappingChanged = 10,  ///< (whether the keys changed, whether the velocities did)
    kMainLoopsChanged = 11,
    kMainPlayTimer = AudioBus::kPlayTimerMessage,
    kMainNewVersion = 256,
    kMainVerifyProgress = 257,  ///< (done, total); done is 0 in the last message.
    kMainRedrawWaveform = 258,

    // Its own MIDI input, on the way to the UI thread: (channel, number * 128 + value).
    kMainMidiNote = 259,
    kMainMidiControl = 260,
    kMainMidiProgram = 261,
};

}  // namespace vorlane
