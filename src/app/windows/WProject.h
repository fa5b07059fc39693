#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioBus.h"
#include "audio/MidiReceiver.h"
#include "toolkit/XWindow.h"

namespace vorlane {

class CMapping;
class XCombo;
class XFader;
class XMultiBtn;
class XTable;
class XText;
class XTextBox;
class XToggle;
class XVuMeter;

/// The project settings: audio devices, MIDI ports or plug-in, and which keys and velocities are sampled. Every control
/// changes the open project at once, and opens the device or port that it names. Saving is left to the caller.
///
/// The parent gets kMainMappingChanged. Afterwards the audio bus is stopped, with the driver and the ports still open.
///
/// MIDI thread: OnMidiNote. UI thread: the rest.
class WProject : public XWindow, XMessenger, MidiReceiver {
public:
    enum CommandId : int {
        kDone = 6,
        kDriver = 14,
        kDevice = 15,
        kSampleRate = 17,
        kResolution = 18,
        kInputChannels = 19,
        kOutputChannels = 20,
        kBufferSize = 21,
        kMidiInput = 22,
        kMidiOutput = 23,
        kLowMidiChannels = 24,
        kHighMidiChannels = 25,
        kMidiThru = 27,
        kMappingMode = 29,
        kTemplates = 30,
        kSaveTemplate = 31,
        kLowestNote = 100,
        kHighestNote = 101,
        kNotePattern = 102,
        kNoteOffset = 103,
        kVelocityCount = 104,
        kVelocityCurve = 105,
        kLearnLowest = 200,
        kLearnHighest = 201,
    };

    WProject();
    ~WProject() override;

    /// The mapping to edit, which is the open project's unless this is called.
    void SetMapping(CMapping& mapping) { mapping_ = &mapping; }

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnClose() override;

private:
    enum Message : std::uint32_t {
        kPeak = AudioBus::kPeakMessage,
        kNoteLevel = 28,   ///< (channel, velocity)
        kNoteStruck = 29,  ///< (key)
    };
    enum Group : int { kQuickEditorGroup = 11, kTemplateGroup = 12, kKeyRangeGroup = 13 };
    enum class MappingMode { kCustom = -1, kQuickEditor = 0, kTemplate = 1 };

    /// One row of the mapping frame.
    struct Param {
        XFader* fader = nullptr;
        XTextBox* text = nullptr;
        XToggle* learn = nullptr;  ///< Null in most rows.
    };

    static constexpr int kNone = -1;
    static constexpr int kChannelsInRow = 8;

    // WProject.cpp
    void CreateAudioFrame(XControl& frame);
    void CreateMidiInFrame(XControl& frame);
    void CreateMidiOutFrame(XControl& frame);
    void CreateMappingFrame(XControl& frame);
    void CreateParam(XControl& frame, CommandId id, std::string_view caption, int textWidth, Group group);
    static void ShowOpened(XCombo& combo, bool opened);

    // WProjectAudio.cpp
    void ShowAudio();
    void OnAudioCommand(int command, int value);
    void ListDevices();
    void DisplayDriver(int driver, int device);
    void DisplayDevice(int device);
    int GetPlaybackDevice() const;
    void ListRates();
    void ListResolutions();
    void ListChannels(XCombo& combo, int device, AudioDirection direction, std::int32_t& first);
    void OpenCurrentDevice();
    void ShowBufferSize();
    void StartMeter();

    // WProjectMidi.cpp
    void ShowMidi();
    void ShowMidiInput();
    void ShowMidiOutput();
    void ChooseMidiInput(int item);
    void ChooseMidiOutput(int item);
    void OpenPlugin();
    void SetMidiChannel(int channel, bool on);
    void SetMidiThru(bool on);
    void OnMidiNote(int channel, int key, int velocity) override;

    // WProjectMapping.cpp
    Param& GetParam(int id) { return params_[id - kLowestNote]; }
    int GetValue(CommandId id);
    void SetParam(CommandId id, int value);
    void ShowMapping();
    void OnMappingCommand(int command, int value);
    void SetMappingMode(MappingMode mode);
    void DisplayTemplates();
    void ApplyTemplate(int line);
    void SaveTemplate();
    void ShowKeyRange();
    void SetKeyRange(int low, int high);
    void UpdateNotes();
    void UpdateVelos();
    void ArmLearning(std::optional<CommandId> target);
    void Learn(int key);
    void TellParent(bool keys, bool velocities) const;

    XControl* pane_ = nullptr;

    XCombo* driverCombo_ = nullptr;
    XCombo* deviceCombo_ = nullptr;
    XCombo* inputChannelCombo_ = nullptr;
    XVuMeter* inputMeter_ = nullptr;
    XCombo* rateCombo_ = nullptr;
    XCombo* resolutionCombo_ = nullptr;
    XTextBox* playbackText_ = nullptr;
    XCombo* outputChannelCombo_ = nullptr;
    XVuMeter* outputMeter_ = nullptr;
    XFader* bufferFader_ = nullptr;
    XTextBox* bufferText_ = nullptr;
    XText* deviceError_ = nullptr;

    AudioDev* driver_ = nullptr;
    int driverIndex_ = kNone;
    int device_ = kNone;
    bool deviceRuns_ = false;
    std::vector<int> rates_;  ///< One for each item of the rate combo.

    XCombo* midiInputCombo_ = nullptr;
    XVuMeter* midiMonitor_ = nullptr;
    XCombo* midiOutputCombo_ = nullptr;
    std::array<XMultiBtn*, 2> channelRows_{};
    XToggle* thruToggle_ = nullptr;

    CMapping* mapping_;
    XCombo* modeCombo_ = nullptr;
    std::array<Param, kVelocityCurve - kLowestNote + 1> params_;
    XTable* templateTable_ = nullptr;
    std::optional<CommandId> learnTarget_;  ///< The row that the next MIDI note sets.
};

}  // namespace vorlane
