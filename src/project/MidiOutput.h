#pragma once

namespace vorlane {

inline constexpr int kMidiChannels = 16;

/// Where a program sends the MIDI state of its sound source. Channels count from 0.
class MidiOutput {
public:
    virtual ~MidiOutput() = default;

    virtual void OutSendProgram(int channel, int program) = 0;
    virtual void OutSendControl(int channel, int controller, int value) = 0;
};

}  // namespace vorlane
