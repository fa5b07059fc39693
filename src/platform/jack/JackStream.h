#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <jack/jack.h>

#include "platform/AudioSystem.h"
#include "platform/CallbackGate.h"
#include "platform/jack/JackLease.h"

namespace vorlane::platform {

/// A JACK client with inputs and outputs. It stays connected while it is stopped, and then plays silence.
class JackStream : public AudioStream {
public:
    explicit JackStream(AudioCallback callback) : callback_(std::move(callback)) {}
    ~JackStream() override { Close(); }

    /// Makes a port for each of those named, and connects it.
    [[nodiscard]] bool Open(const std::vector<std::string>& sources, const std::vector<std::string>& destinations);

    int BlockFrames() const override { return blockFrames_; }
    AudioStatus Start() override;
    void Stop() override { gate_.Close(); }
    bool IsLost() const override;

private:
    bool AddPorts(std::vector<jack_port_t*>& ports, std::size_t count, const std::string& stem, JackPortFlags flags);
    bool Connect(const std::vector<std::string>& sources, const std::vector<std::string>& destinations);
    void Close();

    static int OnCycle(jack_nframes_t frames, void* stream);
    void RunPiece(jack_nframes_t cycleFrames, int start, int frames);

    const AudioCallback callback_;
    std::unique_ptr<JackLease> jack_;
    jack_client_t* client_ = nullptr;
    int rate_ = 0;
    std::atomic<bool> shutDown_ = false;
    CallbackGate gate_;

    // Fixed before the first cycle.
    int blockFrames_ = 0;
    std::vector<jack_port_t*> inputs_;
    std::vector<jack_port_t*> outputs_;
    std::vector<float> input_;
    std::vector<float> output_;
    std::atomic<bool> ready_ = false;
};

}  // namespace vorlane::platform
