// The auto-loop window's search: the worker loops copies of the samples, and the UI thread takes them over.

#include "app/Globals.h"
#include "app/LoopSearch.h"
#include "app/MainMessages.h"
#include "app/views/XSampLoop.h"
#include "app/windows/WLooper.h"
#include "toolkit/controls/ControlSupport.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTextBox.h"
#include "util/FourCC.h"

namespace vorlane {
namespace {

constexpr std::int32_t kLoopAllJob = FourCC("lall");
constexpr std::int32_t kLoopSelectedJob = FourCC("lsel");

enum Message : std::uint32_t {
    kProgress = 108,      ///< (done, total)
    kSampleLoaded = 109,  ///< (job)
    kCloseWindow = 110,
    kSearchOver = 111,
    kSampleDone = 112,
};

}  // namespace

void WLooper::StartSearch(bool selectedOnly) {
    if (VlpProg* const program = g_vlp->CurrentProgram()) {
        for (const auto [key, velocity] : g_vlp->Cells()) {
            if (!program->IsRecorded(key, velocity)) continue;
            VlpSamp& sample = program->GetSample(key, velocity);
            if (selectedOnly && !sample.IsSelected()) continue;
            jobs_.push_back({&sample, program->SamplePath(key, velocity), sample});
        }
    }
    searchSettings_ = g_vlp->settings.autoLoop;
    doneJobs_ = 0;
    adoptedJobs_ = 0;
    searching_ = Start(selectedOnly ? kLoopSelectedJob : kLoopAllJob);
    if (searching_) EnableLoopControls(false);
}

void WLooper::OnRun() {
    const WindowRef window = GetHandle();
    LoopSearch search(
        audition_,
        {.loaded = [&] { PostWindowMsg(window, kSampleLoaded, static_cast<std::intptr_t>(doneJobs_)); },
         .progress = [&](std::int64_t done, std::int64_t total) { PostWindowMsg(window, kProgress, done, total); },
         .stopRequested = [&] { return IsStopRequested(); }});

    for (Job& job : jobs_) {
        search.AutoLoop(job.copy, job.path, searchSettings_);
        job.copy.SetLoopFade(searchSettings_.crossFadeFrames);
        ++doneJobs_;
        PostWindowMsg(window, kSampleDone);
        if (IsStopRequested()) break;
    }
    completed_ = !IsStopRequested();
    PostWindowMsg(window, kSearchOver);
}

void WLooper::OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) {
    if (message == kCloseWindow) return Close(true);
    if (!searching_) return;  // closing has ended the search
    switch (message) {
        case kProgress: return progress_->SetValue(FractionOfRange(static_cast<double>(a), 0, static_cast<double>(b)));
        case kSampleLoaded:
            sample_ = jobs_[a].target;
            status_->SetLabel("Looping Sample " +
                              sample_->GetProgram()->SampleName(sample_->GetKey(), sample_->GetVelocity()));
            view_->SetSample(audition_, sample_);
            return view_->Redraw();
        case kSampleDone: return AdoptLoops();
        case kSearchOver:
            Join();
            EndSearch();
            return ShowSample();
        default: return;
    }
}

/// Puts what the worker has finished into the project.
void WLooper::AdoptLoops() {
    for (; adoptedJobs_ < doneJobs_; ++adoptedJobs_) {
        const Job& job = jobs_[adoptedJobs_];
        *job.target = job.copy;
        PostWindowMsg(GetParentHandle(), kMainLoopsChanged);
    }
}

/// The worker must have ended.
void WLooper::EndSearch() {
    AdoptLoops();
    if (VlpProg* const program = g_vlp->CurrentProgram(); program && completed_) program->SetPlayerCrossFade(0);
    jobs_.clear();
    searching_ = false;
    status_->SetLabel(" ");
    EnableLoopControls(true);
}

}  // namespace vorlane
