/*
 * Hosts one plug-in instance and renders it as interleaved stereo. OnMidiNote only queues notes;
 * OnAudioPlay cuts its buffer into pieces, and each piece first drains the queue, then renders
 * into the separate left and right buffers and interleaves them. The editor lives inside a
 * floating window and belongs to the instance, so both are taken down before the instance is
 * replaced or released.
 */
#include "audio/XPluginAU.h"

#include <algorithm>

#include "audio/AudioFormat.h"

namespace vorlane {
namespace {

constexpr int kWindowPosition = 100;
/// Until the editor has told its own.
constexpr int kWindowSize = 100;

}  // namespace

XPluginAU::XPluginAU(platform::PluginSystem& system, int sampleRate, platform::FloatingWindowFactory makeWindow)
    : system_(system), sampleRate_(sampleRate), makeWindow_(std::move(makeWindow)) {}

bool XPluginAU::OnOpen(const std::string& component, const std::string& /*name*/) {
    OnClose();
    component_ = component;
    instance_ = system_.Instantiate(component_, sampleRate_);
    return instance_ != nullptr;
}

void XPluginAU::OnClose() {
    OnHide();
    instance_.reset();
}

// The new instance is created before the old one is touched, so a refusal leaves sound, editor and
// rate as they were. The old one must survive until its settings are copied, and its editor has to
// be closed before the move destroys it. With nothing open, only the rate for the next Open
// changes.
bool XPluginAU::SetSampleRate(int rate) {
    if (instance_) {
        auto replacement = system_.Instantiate(component_, rate);
        if (!replacement) return false;
        const bool wasShown = window_ != nullptr;
        OnHide();
        replacement->CopySettings(*instance_);
        instance_ = std::move(replacement);
        if (wasShown) OnShow();
    }
    sampleRate_ = rate;
    return true;
}

void XPluginAU::OnShow() {
    if (window_ || !makeWindow_ || !instance_ || !instance_->HasEditor()) return;
    window_ = makeWindow_({.title = GetName(),
                           .left = kWindowPosition,
                           .top = kWindowPosition,
                           .width = kWindowSize,
                           .height = kWindowSize,
                           .events = {.onClose = [this] { Hide(); }, .onIdle = [this] { OnIdle(); }}});
    // The editor needs the window to open in. If it does not come, the window is dropped again, so
    // window_ stays null and a later Show can retry.
    if (window_) editor_ = instance_->OpenEditor(*window_);
    if (editor_) {
        window_->Show();
    } else {
        window_.reset();
    }
}

void XPluginAU::OnHide() {
    // The editor goes first because it was opened in this window.
    editor_.reset();
    window_.reset();
}

void XPluginAU::OnIdle() {
    if (editor_ && !editor_->Idle()) Hide();
}

void XPluginAU::OnMidiNote(int channel, int key, int velocity) {
    notes_.Push({MidiMessage::Kind::kNoteOn, channel, key, velocity});
}

int XPluginAU::OnAudioPlay(float* buffer, int frames, int /*channels*/, int /*bits*/) {
    if (!instance_) return 0;
    // The left and right buffers hold kMaxRenderFrames each, so a longer request takes several
    // pieces, the last one possibly shorter.
    for (int done = 0; done < frames; done += platform::kMaxRenderFrames) {
        RenderPiece(buffer + done * kEngineChannels, std::min(frames - done, platform::kMaxRenderFrames));
    }
    return frames;
}

void XPluginAU::RenderPiece(float* stereo, int frames) {
    std::array<platform::PluginEvent, platform::kMaxRenderEvents> events{};
    std::size_t count = 0;
    // The limit is tested before Pop, so a note that finds no place stays queued for the next
    // piece instead of being lost.
    while (count < events.size()) {
        const auto note = notes_.Pop();
        if (!note) break;
        std::ranges::copy(note->Bytes(), events[count++].begin());
    }

    instance_->Render(std::span(events).first(count), std::span(left_).first(frames), std::span(right_).first(frames));
    for (int frame = 0; frame < frames; ++frame) {
        *stereo++ = left_[frame];
        *stereo++ = right_[frame];
    }
}

}  // namespace vorlane
