#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/MidiReceiver.h"
#include "audio/Published.h"
#include "platform/MidiSystem.h"
#include "project/MidiOutput.h"

namespace vorlane {

class MidiSender;

/// The program's one connection to MIDI: it sends to every open destination, and hands what comes from the open
/// sources to every receiver.
///
/// Any thread, the audio thread included, without locking or allocating: OutSend..., InSend..., the thru flag and
/// the output channels. UI thread: the rest. An index that is out of range is ignored.
class MidiBus : public MidiOutput {
public:
    MidiBus();
    ~MidiBus() override;

    /// Lists the ports and enables output channel 1 alone. False unless there are both sources and destinations;
    /// what there is can still be used.
    bool Init(std::shared_ptr<platform::MidiSystem> system);
    /// Closes every port and lists them anew. True if there are both sources and destinations.
    bool GetDeviceList();

    int InDevCount() const { return static_cast<int>(ports_.sources.size()); }
    std::string InDevName(int index) const;
    /// -1 if there is no source of that name.
    int InDevIndex(std::string_view name) const;
    [[nodiscard]] bool InDevOpen(int index);
    void InDevClose(int index);
    void InDevCloseAll();

    int OutDevCount() const { return static_cast<int>(ports_.destinations.size()); }
    std::string OutDevName(int index) const;
    /// -1 if there is no destination of that name.
    int OutDevIndex(std::string_view name) const;
    [[nodiscard]] bool OutDevOpen(int index);
    /// What was sent before is delivered first.
    void OutDevClose(int index);
    void OutDevCloseAll();

    /// With thru on, whatever is received is also sent.
    void SetMidiThru(bool on) { thru_ = on; }
    bool MidiThru() const { return thru_; }
    /// Chooses the channels, 0 to 15, on which thru sends notes.
    void SetOutChannel(int channel, bool on);

    void AddReceiver(MidiReceiver* receiver);
    /// A receiver is not called after these have returned. A receiver must not call them from its callbacks.
    void RemoveReceiver(MidiReceiver* receiver);
    void RemoveAllReceivers();

    /// Sends to the open destinations. Velocity 0 ends the note.
    void OutSendNote(int channel, int key, int velocity);
    void OutSendProgram(int channel, int program) override;
    void OutSendControl(int channel, int controller, int value) override;
    /// Sending happens on a thread of its own. This returns when the ports have been given everything sent so far.
    void Flush();

    /// Handles a message as if it had been received. The receivers are called on the caller's thread.
    void InSendNote(int channel, int key, int velocity);
    void InSendProgram(int channel, int program);
    void InSendControl(int channel, int controller, int value);

private:
    template <class Call>
    void TellReceivers(Call call) const;

    std::shared_ptr<platform::MidiSystem> system_;
    platform::MidiPortList ports_;
    Published<std::vector<MidiReceiver*>> receivers_;
    std::array<std::atomic<bool>, kMidiChannels> outChannels_{};
    std::atomic<bool> thru_ = false;
    std::unique_ptr<MidiSender> sender_;
    std::vector<std::unique_ptr<platform::MidiInPort>> inputs_;  ///< One for each source; null if it is not open.
};

}  // namespace vorlane
