#pragma once

namespace vorlane {

/// Something that consumes incoming MIDI. Channels are 0 to 15, every other number 0 to 127.
///
/// Called on the MIDI input thread, or on the thread that injects a note; the recorder does so on the audio thread.
class MidiReceiver {
public:
    virtual ~MidiReceiver() = default;

    /// A note-off arrives with velocity 0.
    virtual void OnMidiNote(int /*channel*/, int /*key*/, int /*velocity*/) {}
    virtual void OnMidiCtrl(int /*channel*/, int /*controller*/, int /*value*/) {}
    virtual void OnMidiProg(int /*channel*/, int /*program*/) {}
};

}  // namespace vorlane
