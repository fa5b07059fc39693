/*
 * Runs an audio callback on interleaved samples inside the cycles of a JACK client, whose ports
 * hold one channel each. Open fixes the buffers and the block size, activates the client and
 * connects it. From then on OnCycle cuts each cycle into pieces that fit the buffers, and RunPiece
 * copies the samples in, calls the callback and copies them out. Start and Stop merely open and
 * close the gate in front of the callback, while the cycles go on.
 */
#include "platform/jack/JackStream.h"

#include <algorithm>
#include <cerrno>

namespace vorlane::platform {
namespace {

// Takes the length of the whole cycle, not of a piece. The pointer holds for the present cycle
// only.
float* Samples(jack_port_t* port, jack_nframes_t frames) {
    return static_cast<float*>(jack_port_get_buffer(port, frames));
}

}  // namespace

bool JackStream::Open(const std::vector<std::string>& sources, const std::vector<std::string>& destinations) {
    jack_ = JackLease::Acquire([this] { Close(); });
    if (jack_) client_ = jack_->OpenClient(kAudioClientName);
    if (!client_ || !AddPorts(inputs_, sources.size(), "in_", JackPortIsInput) ||
        !AddPorts(outputs_, destinations.size(), "out_", JackPortIsOutput)) {
        return false;
    }
    rate_ = static_cast<int>(jack_get_sample_rate(client_));
    blockFrames_ = static_cast<int>(jack_get_buffer_size(client_));
    input_.resize(blockFrames_ * inputs_.size());
    output_.resize(blockFrames_ * outputs_.size());
    // Set last, so that a cycle which sees it also sees the finished ports, sizes and buffers.
    ready_ = true;

    jack_set_process_callback(client_, OnCycle, this);
    jack_on_shutdown(
        client_, [](void* stream) { static_cast<JackStream*>(stream)->shutDown_ = true; }, this);
    // JACK connects the ports of active clients only, so activation comes first.
    return jack_activate(client_) == 0 && Connect(sources, destinations);
}

bool JackStream::AddPorts(std::vector<jack_port_t*>& ports, std::size_t count, const std::string& stem,
                          JackPortFlags flags) {
    while (ports.size() < count) {
        const std::string name = stem + std::to_string(ports.size() + 1);
        // A failed registration leaves a null at the end of the list. Open then gives up before
        // any cycle can run.
        ports.push_back(jack_port_register(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags, 0));
        if (!ports.back()) return false;
    }
    return true;
}

bool JackStream::Connect(const std::vector<std::string>& sources, const std::vector<std::string>& destinations) {
    const auto connect = [this](const std::string& from, const std::string& to) {
        const int result = jack_connect(client_, from.c_str(), to.c_str());
        return result == 0 || result == EEXIST;  // A patch bay may have been quicker.
    };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!connect(sources[i], jack_port_name(inputs_[i]))) return false;
    }
    for (std::size_t i = 0; i < destinations.size(); ++i) {
        if (!connect(jack_port_name(outputs_[i]), destinations[i])) return false;
    }
    jack_->AwaitCycleSince(jack_->Now());
    return true;
}

void JackStream::Close() {
    // The gate closes first, so cycles that still run until the client is closed play silence.
    gate_.Close();
    if (client_) jack_client_close(client_);
    client_ = nullptr;
}

AudioStatus JackStream::Start() {
    if (IsLost()) return AudioStatus::kNotRunning;
    gate_.Open();
    return AudioStatus::kOk;
}

bool JackStream::IsLost() const {
    // The test of client_ comes first because jack_ is null if no server was found. A dead server
    // has rate 0, which differs from rate_ too. A new block size is no loss, since OnCycle copes
    // with it.
    return !client_ || shutDown_ || jack_->Rate() != rate_;
}

int JackStream::OnCycle(jack_nframes_t frames, void* stream) {
    auto& self = *static_cast<JackStream*>(stream);
    if (!self.ready_) return 0;
    // The server may change its block size at any time.
    const int total = static_cast<int>(frames);
    // With blocks of 256 frames, a cycle of 600 becomes pieces of 256, 256 and 88 frames, starting
    // at 0, 256 and 512. A cycle of 128 is one short piece.
    for (int start = 0; start < total; start += self.blockFrames_) {
        self.RunPiece(frames, start, std::min(self.blockFrames_, total - start));
    }
    return 0;
}

void JackStream::RunPiece(jack_nframes_t cycleFrames, int start, int frames) {
    for (std::size_t channel = 0; channel < inputs_.size(); ++channel) {
        const float* samples = Samples(inputs_[channel], cycleFrames) + start;
        // Interleaves: with two inputs, frame 3 of the second channel goes to index 3 * 2 + 1 = 7.
        for (int frame = 0; frame < frames; ++frame) input_[frame * inputs_.size() + channel] = samples[frame];
    }
    // While the gate is shut the buffer still holds the last piece played, so it is overwritten
    // with silence.
    if (!gate_.Pass([&] { callback_(input_.data(), output_.data(), frames); })) std::ranges::fill(output_, 0.0f);
    for (std::size_t channel = 0; channel < outputs_.size(); ++channel) {
        float* samples = Samples(outputs_[channel], cycleFrames) + start;
        for (int frame = 0; frame < frames; ++frame) samples[frame] = output_[frame * outputs_.size() + channel];
    }
}

}  // namespace vorlane::platform
