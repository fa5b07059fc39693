#pragma once

#include <atomic>
#include <thread>

#include <lv2/worker/worker.h>

#include "platform/PacketRing.h"
#include "platform/WakeUp.h"

namespace vorlane::platform {

/// The thread on which a plug-in does what it may not do on the audio thread, such as loading samples.
class Lv2Worker {
public:
    Lv2Worker();
    ~Lv2Worker() { Stop(); }

    /// For the plug-in, which needs it before it exists.
    LV2_Worker_Schedule* Feature() { return &schedule_; }

    /// Does nothing for a plug-in without a worker interface.
    void Start(LV2_Handle plugin, const LV2_Worker_Interface* interface);
    void Stop();

    /// Audio thread, after each run: hands the plug-in the results.
    void FinishRun();

private:
    static LV2_Worker_Status Schedule(void* worker, std::uint32_t size, const void* data);
    static LV2_Worker_Status Respond(void* worker, std::uint32_t size, const void* data);
    void Run();

    LV2_Worker_Schedule schedule_;
    LV2_Handle plugin_ = nullptr;
    const LV2_Worker_Interface* interface_ = nullptr;
    PacketRing requests_;
    PacketRing responses_;
    WakeUp wakeUp_;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace vorlane::platform
