#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "audio/AkPlayer.h"
#include "audio/MidiReceiver.h"
#include "project/VlpSamp.h"
#include "toolkit/XWindow.h"
#include "util/XMessenger.h"
#include "util/ZekThread.h"

namespace vorlane {

class VlpProg;
class XCombo;
class XEnv;
class XFader;
class XNormalize;
class XPlayerKeyboard;
class XPotar;
class XProgress;
class XTextBox;

/// The player window: a recorded program as an instrument, played from the MIDI input or from its keyboard. It edits
/// the program's envelope and the project's level settings.
///
/// It takes over the audio bus and the pool, and leaves the bus stopped. The project must have a program.
/// MIDI thread: OnMidi... UI thread: the rest. Programs load on the window's own thread, from copies of their samples.
class WPlayer : public XWindow, public MidiReceiver, XMessenger, ZekThread {
public:
    enum CommandId : int {
        kNormalize = 1,
        kCompress = 2,
        kFadeIn = 3,
        kLevel = 4,
        kVelocity = 5,
        kAttack = 6,
        kRelease = 7,
        kKeyboard = 8,
        kProgram = 9,
    };

    WPlayer();
    ~WPlayer() override;

    void OnMidiNote(int channel, int key, int velocity) override;
    void OnMidiCtrl(int channel, int controller, int value) override;

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnClose() override;
    void OnRun() override;

private:
    enum Message : std::uint32_t {
        kKeyPlayed = 12,     ///< (key, velocity)
        kLoadProgram = 14,   ///< (index)
        kLoadProgress = 15,  ///< (done, total)
        kLoadDone = 16,
    };

    /// The player streams from the copy, so nothing in the project ever points into the pool.
    struct LoadedSample {
        AkZone zone;
        VlpSamp copy;
    };

    // The controls: WPlayer.cpp
    void CreateKnobs(XControl& pane);
    void CreateFaders(XControl& pane);
    void ShowLevels();
    void SetLevelSetting(int command, int value);
    void ApplyLevels();
    void SetEnvelope(int command);
    void PlayKey(int key, int velocity);
    void Disconnect();

    // Loading: WPlayerLoad.cpp
    void LoadProgram(VlpProg* program);
    void SplitPool() const;
    void EndLoad();
    void SetLoading(bool loading);

    VlpProg* program_ = nullptr;
    bool loading_ = false;  ///< Meanwhile the samples, the pool and the zone map are the worker's.
    int blockFrames_ = 0;
    std::vector<LoadedSample> samples_;
    AkPlayer player_;

    // By command.
    std::map<int, XPotar*> knobs_;
    std::map<int, XFader*> faders_;
    std::map<int, XTextBox*> texts_;
    XPlayerKeyboard* keyboard_ = nullptr;
    XCombo* programCombo_ = nullptr;
    XEnv* envelope_ = nullptr;
    XNormalize* bars_ = nullptr;
    XProgress* progress_ = nullptr;
};

}  // namespace vorlane
