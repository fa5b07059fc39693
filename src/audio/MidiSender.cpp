/*
 * Queues messages from any thread and writes them to the ports on its own thread. `Send` pushes
 * and raises the wake-up; the thread then flushes. The mutex lets one thread at a time drain the
 * queue.
 */
#include "audio/MidiSender.h"

#include <chrono>
#include <limits>
#include <thread>

namespace vorlane {

MidiSender::~MidiSender() {
    // The thread uses the queue and the ports, so it must end before they go.
    Kill();
    RemoveAll();
}

template <class Change>
void MidiSender::ChangePorts(Change change) {
    const std::scoped_lock lock(mutex_);
    // What was sent earlier still goes to the old set of ports.
    Deliver();
    change();
    hasPorts_ = !ports_.empty();
}

void MidiSender::Add(int destination, std::unique_ptr<platform::MidiOutPort> port) {
    if (!IsRunning()) Start(0);
    ChangePorts([&] { ports_[destination] = std::move(port); });
}

void MidiSender::Remove(int destination) {
    ChangePorts([&] { ports_.erase(destination); });
}

void MidiSender::RemoveAll() {
    ChangePorts([&] { ports_.clear(); });
}

void MidiSender::Send(const MidiMessage& message) {
    if (!hasPorts_) return;
    while (!queue_.Push(message)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wakeUp_.Raise();
}

void MidiSender::Flush() {
    const std::scoped_lock lock(mutex_);
    Deliver();
}

void MidiSender::OnRun() {
    do {
        wakeUp_.Wait(std::numeric_limits<int>::max());
        // Cleared before the flush: a message that arrives meanwhile raises it again and is not
        // slept through.
        wakeUp_.Clear();
        Flush();
    } while (!IsStopRequested());
}

void MidiSender::Deliver() {
    // Counted once, so that steady sending cannot keep this going for ever.
    for (std::size_t left = queue_.Size(); left > 0;) {
        if (const auto message = queue_.Pop()) {
            for (const auto& [destination, port] : ports_) port->Send(message->Bytes());
            --left;
        } else {
            std::this_thread::yield();  // Its sender is still writing it.
        }
    }
}

}  // namespace vorlane
