#pragma once

#include <array>
#include <memory>
#include <string>

#include "audio/NoteBacklog.h"
#include "audio/XPlugin.h"
#include "platform/FloatingWindow.h"
#include "platform/PluginSystem.h"

namespace vorlane {

/// An instrument of the machine's plug-in system, with its editor in a floating window. It takes notes only.
///
/// Audio thread: OnAudioPlay. Any thread: OnMidiNote. UI thread: Show and Hide at any time; Open, Close and
/// SetSampleRate while it is not being played.
class XPluginAU : public XPlugin {
public:
    XPluginAU(platform::PluginSystem& system, int sampleRate, platform::FloatingWindowFactory makeWindow);

    /// Restarts the open instrument with the sound that it had. False, and nothing changed, if it refuses.
    [[nodiscard]] bool SetSampleRate(int rate);

    int OnAudioPlay(float* buffer, int frames, int channels, int bits) override;
    void OnMidiNote(int channel, int key, int velocity) override;

protected:
    bool OnOpen(const std::string& component, const std::string& name) override;
    void OnClose() override;
    void OnShow() override;
    void OnHide() override;

private:
    void RenderPiece(float* stereo, int frames);
    void OnIdle();

    platform::PluginSystem& system_;
    int sampleRate_;
    platform::FloatingWindowFactory makeWindow_;
    std::string component_;

    // Each needs those above it to the end.
    std::unique_ptr<platform::PluginInstance> instance_;
    std::unique_ptr<platform::FloatingWindow> window_;
    std::unique_ptr<platform::PluginEditor> editor_;

    NoteBacklog notes_;
    std::array<float, platform::kMaxRenderFrames> left_{};
    std::array<float, platform::kMaxRenderFrames> right_{};
};

}  // namespace vorlane
