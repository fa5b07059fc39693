// How the player window loads a program: the start of each sample goes into the pool, and the rest is streamed.

#include <span>
#include <tuple>

#include "app/Globals.h"
#include "app/views/XPlayerKeyboard.h"
#include "app/windows/WPlayer.h"
#include "fileio/SampLoader.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XPotar.h"
#include "toolkit/controls/XProgress.h"
#include "util/FourCC.h"

namespace vorlane {
namespace {

constexpr std::int32_t kLoadJob = FourCC("load");
/// A sample's share of the pool, for each frame of the driver's block: eight blocks of 16-bit stereo.
constexpr std::size_t kMinBytesPerBlockFrame = 32;

/// Fills the memory from the sample's start on. A sample whose file does not open gets no pre-buffer.
void Preload(const std::string& path, VlpSamp& sample, std::span<std::int16_t> memory) {
    sample.SetPreBuffer(nullptr, 0);
    SampLoader loader;
    if (!loader.Open(path, sample)) return;
    sample.Verify();
    loader.SetPos(sample.GetSampleStart());
    const auto room = static_cast<std::int32_t>(memory.size()) / sample.channels;
    sample.SetPreBuffer(memory.data(), loader.GetSamples(memory, room));
}

}  // namespace

void WPlayer::LoadProgram(VlpProg* program) {
    if (!program || loading_) return;
    g_mbus->RemoveReceiver(this);
    g_bus->Stop();
    player_.Stop();
    player_.GetZoneMap().Clear();

    program_ = program;
    keyboard_->SetProgram(program);
    keyboard_->AllNoteOff();
    keyboard_->Redraw();
    knobs_[kAttack]->SetValue(static_cast<float>(program->GetAttack()));
    knobs_[kRelease]->SetValue(static_cast<float>(program->GetRelease()));

    samples_.clear();
    for (const auto [key, velocity] : g_vlp->Cells()) {
        if (!program->IsRecorded(key, velocity)) continue;
        const CMapping::Range keys = program->GetKeyRange(key);
        const CMapping::Range velocities = program->GetVelRange(velocity);
        samples_.push_back(
            {{keys.low, keys.high, velocities.low, velocities.high, program->SamplePath(key, velocity), key},
             program->GetSample(key, velocity)});
    }
    if (!samples_.empty()) SplitPool();
    SetLoading(!samples_.empty() && Start(kLoadJob));
}

/// Gives each sample a block.
void WPlayer::SplitPool() const {
    // Without the memory the blocks stay small, and the disk has less time to catch up.
    std::ignore = g_memory->SetSize(kMinBytesPerBlockFrame * static_cast<std::size_t>(blockFrames_) * samples_.size());
    g_memory->CreateBlocs(static_cast<int>(samples_.size()));
}

void WPlayer::OnRun() {
    for (int index = 0; auto& [zone, copy] : samples_) {
        if (IsStopRequested()) return;
        PostWindowMsg(GetHandle(), kLoadProgress, index + 1, std::ssize(samples_));
        Preload(zone.path, copy, g_memory->BlocAs<std::int16_t>(index++));
        zone.sample = &copy;
        player_.GetZoneMap().AddZone(zone);
    }
    PostWindowMsg(GetHandle(), kLoadDone);
}

void WPlayer::EndLoad() {
    Join();
    SetLoading(false);
    player_.SetMaxPeak(program_->GetMaxPeak());
    player_.SetCrossFade(program_->GetPlayerCrossFade());
    player_.Start();
    g_bus->Start();
    g_mbus->AddReceiver(this);
}

void WPlayer::SetLoading(bool loading) {
    loading_ = loading;
    programCombo_->SetEnabled(!loading);
    progress_->SetValue(0);
    loading ? progress_->Show() : progress_->Hide();
}

}  // namespace vorlane
