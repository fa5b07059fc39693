/*
 * Shows a picture whose arrow moves until a countdown ends or the user clicks. The thread in OnRun
 * waits between steps and posts messages, and OnMessage does the drawing and closing, so the
 * thread touches no control. The two sides share only the countdown and the request to stop.
 */
#include "app/windows/WAbout.h"

#include "toolkit/controls/XAnim.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTextBox.h"

namespace vorlane {
namespace {

enum Message : std::uint32_t { kTimeIsUp = 100, kNextPicture = 120, kShowText = 140 };

constexpr std::int32_t kCountdownJob = 199;
constexpr int kStepMilliseconds = 120;
// 200 steps of 120 milliseconds make 24 seconds; the splash's 120 steps make 14.4.
constexpr int kAboutSteps = 200;
constexpr int kSplashSteps = 120;
constexpr int kLastSplashSteps = 20;

constexpr std::string_view kCredits = "Made by the Vorlane developers, with Qt, RtAudio, RtMidi and LV2";

}  // namespace

WAbout::WAbout() : XWindow(1, 1, kWindowCentered | kWindowPlain) {
    SetTitle("About Vorlane");
    SetSize(600, 303);

    auto* pane = Add<XPane>({0, 0, 0, 0});
    pane->SetBackColor({160, 160, 160});
    pane->SetPic("splash3.png");

    arrow_ = pane->Add<XAnim>({205, 176, 337, 235});
    for (const char* picture : {"arrow1.png", "arrow2.png", "arrow3.png"}) arrow_->AddPic(picture);

    textLine_ = pane->Add<XTextBox>({10, -22, 400, -5});
    textLine_->SetJustify(XJustify::kLeft);
    textLine_->SetBackColor(kWhite);
    textLine_->SetTextColor({0, 0, 80});
}

WAbout::~WAbout() {
    // The thread uses the countdown and the window's handle, so it has to end before they go.
    Kill();
}

void WAbout::ShowAbout(WindowRef parent) {
    StartCountdown(kAboutSteps);
    textLine_->SetLabel(kCredits);
    ShowModal(parent);
}

void WAbout::ShowSplash() {
    Show();
    StartCountdown(kSplashSteps);
}

void WAbout::HideSplash() {
    // The running thread picks the new count up and goes on from there. If it has already
    // finished, this does nothing.
    countdown_ = kLastSplashSteps;
}

void WAbout::DisplayMessage(std::string_view text) {
    // The message carries no text, so it is kept here until handled. Of two calls in quick
    // succession, the later text is shown.
    message_ = text;
    PostWindowMsg(GetHandle(), kShowText);
}

void WAbout::StartCountdown(int steps) {
    // Ends an earlier countdown before the count is set, so that two never run it down together.
    Kill();
    countdown_ = steps;
    Start(kCountdownJob);
}

void WAbout::OnRun() {
    for (; countdown_ > 0; --countdown_) {
        Wait(kStepMilliseconds);
        // Returns without kTimeIsUp, as a stopped countdown must not close the window.
        if (IsStopRequested()) return;
        PostWindowMsg(GetHandle(), kNextPicture);
    }
    PostWindowMsg(GetHandle(), kTimeIsUp);
}

void WAbout::OnMessage(std::uint32_t message, std::intptr_t /*a*/, std::intptr_t /*b*/) {
    switch (message) {
        case kTimeIsUp: return Close(true);
        case kNextPicture: return arrow_->DrawNext();
        case kShowText: return textLine_->SetLabel(message_);
    }
}

void WAbout::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    Close(true);
}

/// The thread ends here and now, lest it close the window when that has been opened again.
void WAbout::OnClose() {
    Kill();
}

}  // namespace vorlane
