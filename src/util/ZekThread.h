#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vorlane {

/// An object with a worker thread, which runs `OnRun` once for each `Start`.
///
/// A derived class calls `Kill` or `Join` in its own destructor, while the members that `OnRun` uses still exist.
/// Owner's thread: Start, Join, Kill. Worker: CheckPoint. Any thread: the others.
class ZekThread {
public:
    ZekThread() = default;
    ZekThread(const ZekThread&) = delete;
    ZekThread& operator=(const ZekThread&) = delete;
    virtual ~ZekThread();

    /// Starts the job `id`. False while `OnRun` has not returned: after a job's last message, `Join` first.
    bool Start(std::int32_t id, int priority = 0);
    bool IsRunning() const { return running_; }
    /// The job id of the last `Start`.
    std::int32_t GetThreadId() const { return jobId_; }

    /// Asks the job to end. It finds out through `IsStopRequested` or `CheckPoint`.
    void Stop() { stopRequested_ = true; }
    bool IsStopRequested() const { return stopRequested_; }
    /// After a `Stop`, leaves `OnRun` at once, unwinding its stack.
    void CheckPoint() const;

    /// Waits for the job to end.
    void Join();
    /// `Stop`, then `OnThreadCancel`; cuts the job's `Wait`s short and waits for it to end.
    void Kill();

    /// Sleeps the calling thread.
    void Wait(int ms);

protected:
    virtual void OnRun() = 0;
    /// Called by `Start`, before the thread exists.
    virtual void OnThreadStart() {}
    /// Called by `Kill`, on its thread, to interrupt whatever else the job may be blocked in.
    virtual void OnThreadCancel() {}

private:
    void Run(int priority);
    void SetCancelled(bool cancelled);

    std::thread thread_;
    std::atomic<std::int32_t> jobId_ = 0;
    std::atomic<bool> running_ = false;
    std::atomic<bool> stopRequested_ = false;

    std::mutex sleepMutex_;
    std::condition_variable sleep_;
    bool cancelled_ = false;
};

}  // namespace vorlane
