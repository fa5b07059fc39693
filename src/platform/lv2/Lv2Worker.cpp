/*
 * Moves a plug-in's slow work to a thread of its own, with one ring for each direction. Schedule
 * queues a request and wakes the thread, where Run calls the plug-in's work method. Respond queues
 * the answers, which FinishRun delivers after a run.
 */
#include "platform/lv2/Lv2Worker.h"

#include <limits>

namespace vorlane::platform {
namespace {

constexpr std::size_t kRingBytes = 64 * 1024;

}  // namespace

Lv2Worker::Lv2Worker() : schedule_{this, Schedule}, requests_(kRingBytes), responses_(kRingBytes) {}

void Lv2Worker::Start(LV2_Handle plugin, const LV2_Worker_Interface* interface) {
    // Without a work method interface_ stays null, so FinishRun returns at once and Stop finds no
    // thread.
    if (!interface || !interface->work) return;
    plugin_ = plugin;
    interface_ = interface;
    thread_ = std::thread([this] { Run(); });
}

void Lv2Worker::Stop() {
    if (!thread_.joinable()) return;
    // Set before the wake-up, or the thread could wake, miss it and wait again.
    stopping_ = true;
    wakeUp_.Raise();
    thread_.join();
}

void Lv2Worker::FinishRun() {
    if (!interface_) return;
    responses_.Drain([this](std::uint32_t, const void* data, std::uint32_t size) {
        if (interface_->work_response) interface_->work_response(plugin_, size, data);
    });
    if (interface_->end_run) interface_->end_run(plugin_);
}

LV2_Worker_Status Lv2Worker::Schedule(void* worker, std::uint32_t size, const void* data) {
    auto& self = *static_cast<Lv2Worker*>(worker);
    if (!self.requests_.Push(0, data, size)) return LV2_WORKER_ERR_NO_SPACE;
    self.wakeUp_.Raise();
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status Lv2Worker::Respond(void* worker, std::uint32_t size, const void* data) {
    const bool queued = static_cast<Lv2Worker*>(worker)->responses_.Push(0, data, size);
    return queued ? LV2_WORKER_SUCCESS : LV2_WORKER_ERR_NO_SPACE;
}

void Lv2Worker::Run() {
    do {
        wakeUp_.Wait(std::numeric_limits<int>::max());
        // Cleared before draining, so that a request pushed meanwhile raises it again. The other
        // way round, that signal could be wiped and the request left waiting.
        wakeUp_.Clear();
        requests_.Drain([this](std::uint32_t, const void* data, std::uint32_t size) {
            interface_->work(plugin_, Respond, this, size, data);
        });
    } while (!stopping_);
}

}  // namespace vorlane::platform
