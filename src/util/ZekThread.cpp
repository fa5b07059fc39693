/*
 * Runs `OnRun` on a `std::thread` and ends it by request, never by force. `Kill` sets the stop
 * flag, wakes a sleeping `Wait`, then joins; `CheckPoint` turns the flag into an exception that
 * `Run` catches.
 */
#include "util/ZekThread.h"

#include <chrono>
#include <system_error>

#include "platform/ThreadPriority.h"

namespace vorlane {
namespace {

/// Travels from CheckPoint to Run and nowhere else.
struct JobStopped {};

}  // namespace

ZekThread::~ZekThread() {
    Kill();
}

bool ZekThread::Start(std::int32_t id, int priority) {
    if (running_) return false;
    // A finished job's thread stays joinable until joined, and assigning to a joinable
    // `std::thread` terminates the program.
    Join();
    jobId_ = id;
    stopRequested_ = false;
    OnThreadStart();

    // Set before the thread exists: set afterwards, it could overwrite the false of a job that had
    // already ended.
    running_ = true;
    try {
        thread_ = std::thread(&ZekThread::Run, this, priority);
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void ZekThread::Run(int priority) {
    if (priority != 0) platform::RequestThreadPriority(priority);
    try {
        OnRun();
    } catch (const JobStopped&) {
    }
    running_ = false;
}

void ZekThread::CheckPoint() const {
    if (running_ && stopRequested_) throw JobStopped{};
}

void ZekThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void ZekThread::Kill() {
    if (running_) {
        Stop();
        SetCancelled(true);
        OnThreadCancel();
    }
    Join();
    // Only after the join, or the job could miss the cancel; left true, it would cut short each
    // later `Wait`.
    SetCancelled(false);
}

void ZekThread::Wait(int ms) {
    std::unique_lock lock(sleepMutex_);
    sleep_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return cancelled_; });
}

void ZekThread::SetCancelled(bool cancelled) {
    const std::scoped_lock lock(sleepMutex_);
    cancelled_ = cancelled;
    sleep_.notify_all();
}

}  // namespace vorlane
