/*
 * Keeps at most one instrument open and forwards audio requests and MIDI to it. The UI thread owns
 * it through plugin_, while the forwarding calls reach it only through live_. Open, Close and
 * SetSampleRate therefore withdraw it from live_ before they touch it, and publish a plug-in only
 * when it is ready.
 */
#include "audio/AudioHost.h"

#include <algorithm>

#include "audio/XPluginAU.h"

namespace vorlane {
namespace {

// The call runs inside Read. Without a plug-in it is dropped: MIDI is lost, and OnAudioPlay
// reports 0 frames.
template <class Call>
void WithPlugin(const Published<XPlugin*>& live, Call call) {
    live.Read([&](XPlugin* plugin) {
        if (plugin) call(*plugin);
    });
}

}  // namespace

AudioHost::AudioHost() = default;

AudioHost::~AudioHost() {
    Close();
}

bool AudioHost::Init(std::shared_ptr<platform::PluginSystem> system, int sampleRate,
                     platform::FloatingWindowFactory makeWindow) {
    // A list that came back empty is asked for again by the next Init.
    if (!instruments_.empty()) return true;
    system_ = std::move(system);
    sampleRate_ = sampleRate;
    makeWindow_ = std::move(makeWindow);
    instruments_ = system_->ListInstruments();
    return !instruments_.empty();
}

std::string AudioHost::GetName(int index) const {
    return index >= 0 && index < GetCount() ? instruments_[index].name : std::string();
}

int AudioHost::GetIndex(std::string_view name) const {
    const auto found = std::ranges::find(instruments_, name, &platform::PluginInfo::name);
    return found == instruments_.end() ? -1 : static_cast<int>(found - instruments_.begin());
}

bool AudioHost::Open(int index) {
    if (index < 0 || index >= GetCount()) return false;
    if (index == openIndex_) return true;
    Close();

    auto plugin = std::make_unique<XPluginAU>(*system_, sampleRate_, makeWindow_);
    // The old instrument is closed by now, so a failure here leaves none open.
    if (!plugin->Open(instruments_[index].id, instruments_[index].name)) return false;
    plugin_ = std::move(plugin);
    openIndex_ = index;
    live_.Set(plugin_.get());
    return true;
}

void AudioHost::Close() {
    // Withdrawn first, so that no new call finds a plug-in that is closing.
    live_.Set(nullptr);
    if (plugin_) plugin_->Close();
    plugin_.reset();
    openIndex_ = -1;
}

void AudioHost::SetSampleRate(int rate) {
    if (rate == sampleRate_) return;
    // Kept even when nothing is open, because the next Open passes it to its plug-in.
    sampleRate_ = rate;
    if (!plugin_) return;
    live_.Set(nullptr);
    if (plugin_->SetSampleRate(rate)) {
        live_.Set(plugin_.get());
    } else {
        Close();  // At its old rate it would be recorded out of tune.
    }
}

void AudioHost::Show() {
    if (plugin_) plugin_->Show();
}

void AudioHost::Hide() {
    if (plugin_) plugin_->Hide();
}

int AudioHost::OnAudioPlay(float* buffer, int frames, int channels, int bits) {
    int produced = 0;
    WithPlugin(live_, [&](XPlugin& plugin) { produced = plugin.OnAudioPlay(buffer, frames, channels, bits); });
    return produced;
}

void AudioHost::OnMidiNote(int channel, int key, int velocity) {
    WithPlugin(live_, [=](XPlugin& plugin) { plugin.OnMidiNote(channel, key, velocity); });
}

void AudioHost::OnMidiCtrl(int channel, int controller, int value) {
    WithPlugin(live_, [=](XPlugin& plugin) { plugin.OnMidiCtrl(channel, controller, value); });
}

void AudioHost::OnMidiProg(int channel, int program) {
    WithPlugin(live_, [=](XPlugin& plugin) { plugin.OnMidiProg(channel, program); });
}

}  // namespace vorlane
