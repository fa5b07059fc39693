#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioSource.h"
#include "audio/MidiReceiver.h"
#include "audio/Published.h"
#include "platform/FloatingWindow.h"
#include "platform/PluginSystem.h"

namespace vorlane {

class XPlugin;
class XPluginAU;

/// Lists the installed instrument plug-ins, opens one of them, and stands for it in the engine.
///
/// It must be kept at the driver's rate:
///
///     driver.SetRateListener([&host](int rate) { host.SetSampleRate(rate); });
///
/// Audio thread: OnAudioPlay. Any thread: OnMidi... UI thread: the rest, also while those are being called.
class AudioHost : public AudioSource, public MidiReceiver {
public:
    AudioHost();
    ~AudioHost() override;

    /// Lists the instruments, once, and tells whether there are any. Without `makeWindow` no editor can be shown.
    bool Init(std::shared_ptr<platform::PluginSystem> system, int sampleRate,
              platform::FloatingWindowFactory makeWindow = {});

    int GetCount() const { return static_cast<int>(instruments_.size()); }
    /// Empty for an index that is out of range.
    std::string GetName(int index) const;
    /// -1 if there is no instrument of that name.
    int GetIndex(std::string_view name) const;

    /// Opens an instrument in place of the open one. One that is open already stays as it is.
    [[nodiscard]] bool Open(int index);
    [[nodiscard]] bool Open(std::string_view name) { return Open(GetIndex(name)); }
    void Close();
    bool IsOpen() const { return plugin_ != nullptr; }

    /// Restarts the open instrument at another rate, with the sound that it had. One that refuses is closed.
    void SetSampleRate(int rate);

    /// The open instrument's editor, if it has one.
    void Show();
    void Hide();

    int OnAudioPlay(float* buffer, int frames, int channels, int bits) override;
    void OnMidiNote(int channel, int key, int velocity) override;
    void OnMidiCtrl(int channel, int controller, int value) override;
    void OnMidiProg(int channel, int program) override;

private:
    std::shared_ptr<platform::PluginSystem> system_;
    platform::FloatingWindowFactory makeWindow_;
    std::vector<platform::PluginInfo> instruments_;
    int sampleRate_ = 0;
    int openIndex_ = -1;
    std::unique_ptr<XPluginAU> plugin_;
    Published<XPlugin*> live_;  ///< The open plug-in as the other threads see it.
};

}  // namespace vorlane
