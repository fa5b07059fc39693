/*
 * Keeps MIDI traffic in memory. Bytes for an open source go straight to the callback registered
 * under its name, while bytes sent to a destination pile up under that name until a test takes
 * them. sourceMutex_ guards the callbacks; mutex_ guards the port list, the unplugged names, the
 * open destinations and the sent messages. Ports hold a reference to the system and unregister
 * themselves on destruction, so the system must outlive them.
 */
#include "support/audio/FakeMidiSystem.h"

#include <utility>

namespace vorlane::test {

class FakeMidiSystem::InPort : public platform::MidiInPort {
public:
    InPort(FakeMidiSystem& system, std::string name) : system_(system), name_(std::move(name)) {}
    // Waits for a delivery in progress, as Receive holds the same mutex while it calls back. So
    // the port must not be destroyed from inside its own callback.
    ~InPort() override {
        const std::scoped_lock lock(system_.sourceMutex_);
        system_.callbacks_.erase(name_);
    }

private:
    FakeMidiSystem& system_;
    std::string name_;
};

class FakeMidiSystem::OutPort : public platform::MidiOutPort {
public:
    OutPort(FakeMidiSystem& system, std::string name) : system_(system), name_(std::move(name)) {}
    ~OutPort() override {
        const std::scoped_lock lock(system_.mutex_);
        system_.openDestinations_.erase(name_);
    }

    void Send(std::span<const std::uint8_t> message) override {
        const std::scoped_lock lock(system_.mutex_);
        system_.sent_[name_].emplace_back(message.begin(), message.end());
    }

private:
    FakeMidiSystem& system_;
    std::string name_;
};

void FakeMidiSystem::Receive(const MidiBytes& bytes, const std::string& source) {
    const std::scoped_lock lock(sourceMutex_);
    if (const auto found = callbacks_.find(source); found != callbacks_.end()) found->second(bytes);
}

std::vector<MidiBytes> FakeMidiSystem::TakeSent(const std::string& destination) {
    const std::scoped_lock lock(mutex_);
    // A destination that got nothing yields an empty list, because operator[] creates the entry.
    return std::exchange(sent_[destination], {});
}

bool FakeMidiSystem::IsSourceOpen(const std::string& name) const {
    const std::scoped_lock lock(sourceMutex_);
    return callbacks_.contains(name);
}

bool FakeMidiSystem::IsDestinationOpen(const std::string& name) const {
    const std::scoped_lock lock(mutex_);
    return openDestinations_.contains(name);
}

// Ports that are already open carry on; only later attempts to open the name get null.
void FakeMidiSystem::Unplug(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    unplugged_.insert(name);
}

void FakeMidiSystem::PlugIn(const std::string& source) {
    const std::scoped_lock lock(mutex_);
    ports_.sources.push_back(source);
}

platform::MidiPortList FakeMidiSystem::ListPorts(const platform::MidiClientNames&) {
    const std::scoped_lock lock(mutex_);
    return ports_;
}

std::unique_ptr<platform::MidiInPort> FakeMidiSystem::OpenSource(const std::string& name,
                                                                 platform::MidiCallback callback) {
    // Both mutexes are taken in one step to avoid deadlock: a callback that sends already holds
    // sourceMutex_ when it asks for mutex_.
    const std::scoped_lock lock(sourceMutex_, mutex_);
    if (unplugged_.contains(name)) return nullptr;
    callbacks_[name] = std::move(callback);
    return std::make_unique<InPort>(*this, name);
}

std::unique_ptr<platform::MidiOutPort> FakeMidiSystem::OpenDestination(const std::string& name) {
    const std::scoped_lock lock(mutex_);
    if (unplugged_.contains(name)) return nullptr;
    openDestinations_.insert(name);
    return std::make_unique<OutPort>(*this, name);
}

}  // namespace vorlane::test
