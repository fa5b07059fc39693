#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>

#include "audio/MidiMessage.h"
#include "platform/MidiSystem.h"
#include "platform/WakeUp.h"
#include "util/MpscQueue.h"
#include "util/ZekThread.h"

namespace vorlane {

/// Carries messages to the open destinations on a thread of its own, since a port may lock, allocate or wait.
///
/// Any thread: Send. UI thread: the rest. A message goes to the destinations that were open when it was sent.
class MidiSender : private ZekThread {
public:
    ~MidiSender() override;

    bool IsOpen(int destination) const { return ports_.contains(destination); }
    void Add(int destination, std::unique_ptr<platform::MidiOutPort> port);
    void Remove(int destination);
    void RemoveAll();

    /// Neither locks nor allocates. It waits only when the ports are a whole queue behind, sooner than lose a message.
    void Send(const MidiMessage& message);
    void Flush();

private:
    /// Several times what it takes to recall every controller on every channel.
    static constexpr std::size_t kCapacity = 16384;

    void OnRun() override;
    void OnThreadCancel() override { wakeUp_.Raise(); }

    template <class Change>
    void ChangePorts(Change change);
    void Deliver();

    MpscQueue<MidiMessage, kCapacity> queue_;
    platform::WakeUp wakeUp_;
    std::atomic<bool> hasPorts_ = false;

    std::mutex mutex_;  ///< Whoever holds it is the queue's reader, and may use the ports.
    std::map<int, std::unique_ptr<platform::MidiOutPort>> ports_;
};

}  // namespace vorlane
