// The player window's controls and MIDI input. See also WPlayerLoad.cpp.

#include "app/windows/WPlayer.h"

#include "app/Globals.h"
#include "app/views/XEnv.h"
#include "app/views/XNormalize.h"
#include "app/views/XPlayerKeyboard.h"
#include "app/windows/CommonControls.h"
#include "toolkit/controls/ControlSupport.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XPotar.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTextBox.h"
#include "util/Units.h"

namespace vorlane {
namespace {

using enum WPlayer::CommandId;

constexpr int kVoices = 32;
constexpr int kSustainPedal = 64;
// Levels are stored as fractions and shown as percentages: 0.75 appears as 75.
constexpr float kPercent = 100;

struct KnobStyle {
    const char* picture;
    DialDot dot;
    const char* format;
};

constexpr KnobStyle kLarge{"pot_play48.png", {23.5f, 22.5f, 12}, "%d"};
constexpr KnobStyle kSmall{"pot_play32.png", {16, 15.5f, 8}, "%.2f s"};

// style is a reference, so it has to name an object that outlives the table, as the two constants
// above do.
struct KnobRow {
    int command;
    const KnobStyle& style;
    XRect knob;
    XRect text;
    float maximum;
    float step;
};

// Level and velocity run from 0 to 1. Attack and release are in milliseconds, up to 1000 and 5000,
// though their boxes show seconds.
constexpr KnobRow kKnobs[] = {
    {kLevel, kLarge, {30, 82, 77, 129}, {30, 130, 77, 144}, 1, 0.05f},
    {kVelocity, kLarge, {102, 82, 149, 129}, {102, 130, 149, 144}, 1, 0.05f},
    {kAttack, kSmall, {199, 60, 230, 91}, {195, 92, 234, 106}, 1000, 50},
    {kRelease, kSmall, {199, 130, 230, 161}, {195, 162, 234, 176}, 5000, 100},
};

struct FaderRow {
    int command;
    XRect fader;
    XRect text;
    int maximum;
    const char* format;
};

// Normalize and compress are percentages; the fade-in is a number of frames, from 0 to 20.
constexpr FaderRow kFaders[] = {
    {kNormalize, {468, 40, 488, 160}, {462, 166, 494, 180}, 100, "%d %%"},
    {kCompress, {508, 40, 528, 160}, {502, 166, 534, 180}, 100, "%d %%"},
    {kFadeIn, {742, 40, 762, 160}, {736, 166, 768, 180}, 20, "%d"},
};

XTextBox* AddValueBox(XControl& pane, XRect rect, const char* format) {
    XTextBox* const box = AddDisplay(pane, rect);
    box->SetTextFont(XFont::kSmall);
    box->SetFormatString(format);
    return box;
}

}  // namespace

WPlayer::WPlayer() : XWindow(100, 100, kWindowCentered | kWindowCloseBox) {
    SetTitle("Player");
    SetSize(800, 254);
    AutoPosition(&g_prefs->playerPosition);
}

WPlayer::~WPlayer() {
    // Covers a window destroyed while still open. After an ordinary close it is no longer visible,
    // and OnClose has already disconnected it.
    if (IsVisible()) Disconnect();
}

void WPlayer::OnCreate() {
    XPane* const pane = Add<XPane>({0, 0, 0, 200});
    pane->SetPic("pan_player.png");
    CreateKnobs(*pane);
    CreateFaders(*pane);
    programCombo_ = pane->Add<XCombo>({30, 162, 150, 176}, kProgram);
    envelope_ = pane->Add<XEnv>({249, 40, 416, 160});
    bars_ = pane->Add<XNormalize>({549, 40, 680, 160});
    progress_ = pane->Add<XProgress>({1, 190, -1, 199});
    keyboard_ = Add<XPlayerKeyboard>({0, 201, 0, 0}, kKeyboard);
}

// Knobs and value boxes are filed under their command id, which is how the handlers find them
// later. A new row therefore needs an id of its own, not shared with a fader, because both tables
// fill texts_.
void WPlayer::CreateKnobs(XControl& pane) {
    for (const KnobRow& row : kKnobs) {
        XPotar* const knob = pane.Add<XPotar>(row.knob, row.command);
        knob->SetBackColor(kTransparent);
        knob->SetPic(row.style.picture);
        knob->SetDot(row.style.dot.x, row.style.dot.y, row.style.dot.radius);
        knob->SetRange(0, row.maximum, row.step);
        knobs_[row.command] = knob;
        texts_[row.command] = AddValueBox(pane, row.text, row.style.format);
    }
}

void WPlayer::CreateFaders(XControl& pane) {
    for (const FaderRow& row : kFaders) {
        XFader* const fader = pane.Add<XFader>(row.fader, row.command);
        fader->SetTransparent();
        fader->SetRange(0, row.maximum);
        faders_[row.command] = fader;
        texts_[row.command] = AddValueBox(pane, row.text, row.format);
    }
}

void WPlayer::OnShow() {
    programCombo_->Clear();
    for (int index = 0; index < g_vlp->ProgramCount(); ++index) programCombo_->AddItem(g_vlp->ProgramName(index));
    programCombo_->SetValue(g_vlp->ProgramIndex());
    // The knob's full position is 1, while its box shows the same setting as 100.
    for (const int command : {kLevel, kVelocity}) {
        knobs_[command]->SetValue(1);
        texts_[command]->SetValue(kPercent);
    }
    ShowLevels();

    player_.Init(kVoices);
    // Without a current driver, blockFrames_ keeps the value it had.
    if (const AudioDev* const driver = g_bus->CurrentDriver()) blockFrames_ = driver->GetBufferSize();
    player_.SetBufferSize(blockFrames_);
    // The bus is stopped before its play source is exchanged, and nothing in this method starts it
    // again.
    g_bus->Stop();
    g_bus->EnablePlay(true);
    g_bus->SetPlaySource(&player_);
    // Posted instead of called, so OnShow returns before loading begins.
    PostWindowMsg(GetHandle(), kLoadProgram, g_vlp->ProgramIndex());
}

void WPlayer::OnClose() {
    Disconnect();
}

// The order matters: the worker ends first, then MIDI input and the bus let go of the player, and
// only then is the player shut down. Exiting earlier could leave one of them using it.
void WPlayer::Disconnect() {
    Kill();
    loading_ = false;
    g_mbus->RemoveReceiver(this);
    g_bus->Stop();
    g_bus->SetPlaySource(nullptr);
    player_.Exit();
}

void WPlayer::OnCommand(int command, int a, int b) {
    switch (command) {
        case kNormalize:
        case kCompress:
        case kFadeIn: return SetLevelSetting(command, a);
        // The box shows the number sent with the command, while the player takes the knob's own
        // value between 0 and 1.
        case kLevel: texts_[kLevel]->SetValue(a); return player_.SetLevel(knobs_[kLevel]->GetValue());
        case kVelocity: texts_[kVelocity]->SetValue(a); return player_.SetVelocity(knobs_[kVelocity]->GetValue());
        case kAttack:
        case kRelease: return SetEnvelope(command);
        case kKeyboard: return PlayKey(a, b);
        case kProgram:
            // The list can outlast the window, and nothing would end a load that began after closing.
            if (IsVisible()) LoadProgram(g_vlp->GetProgram(a));
            return;
        default: return;
    }
}

void WPlayer::OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) {
    if (!IsVisible()) return;  // a load that closing has ended must not start the player
    switch (message) {
        case kKeyPlayed: keyboard_->Play(static_cast<int>(a), static_cast<int>(b)); return keyboard_->Redraw();
        case kLoadProgram: return LoadProgram(g_vlp->GetProgram(static_cast<int>(a)));
        case kLoadProgress:
            // Turns a count into a fraction for the bar: 3 of 12 gives 0.25.
            return progress_->SetValue(FractionOfRange(static_cast<double>(a), 0, static_cast<double>(b)));
        case kLoadDone: return EndLoad();
        default: return;
    }
}

// Works from the project's settings to the controls; SetLevelSetting goes the other way. Both
// finish in ApplyLevels.
void WPlayer::ShowLevels() {
    const LevelSettings& levels = g_vlp->settings.levels;
    const auto show = [&](int command, int value) {
        faders_[command]->SetValue(value);
        texts_[command]->SetValue(value);
    };
    show(kNormalize, Truncate(levels.normalize * kPercent));
    show(kCompress, Truncate(levels.compress * kPercent));
    show(kFadeIn, levels.fadeInFrames);
    ApplyLevels();
}

// The setting is written before ApplyLevels, which reads it back from the project. A compress
// fader at 40 is stored as 0.4.
void WPlayer::SetLevelSetting(int command, int value) {
    LevelSettings& levels = g_vlp->settings.levels;
    if (command == kNormalize) levels.normalize = static_cast<float>(value) / kPercent;
    if (command == kCompress) levels.compress = static_cast<float>(value) / kPercent;
    if (command == kFadeIn) levels.fadeInFrames = value;
    texts_[command]->SetValue(value);
    ApplyLevels();
}

// The bars and the player get their levels here from the same settings, so what is drawn matches
// what is heard.
void WPlayer::ApplyLevels() {
    const LevelSettings& levels = g_vlp->settings.levels;
    bars_->SetNorm(levels.normalize);
    bars_->SetComp(levels.compress);
    player_.SetNormComp(levels.normalize, levels.compress);
    player_.SetFadeIn(levels.fadeInFrames);
}

// Does nothing until a program is loaded. A change goes to three places: the program keeps it, the
// player uses it for the sound, and the envelope view draws it.
void WPlayer::SetEnvelope(int command) {
    if (!program_) return;
    const int milliseconds = Truncate(knobs_[command]->GetValue());
    if (command == kAttack) {
        program_->SetAttack(milliseconds);
        player_.SetAttack(milliseconds);
        envelope_->SetAttack(milliseconds);
    } else {
        program_->SetRelease(milliseconds);
        player_.SetRelease(milliseconds);
        envelope_->SetRelease(milliseconds);
    }
    // 250 milliseconds become 0.25, which the box formats as "0.25 s".
    texts_[command]->SetValue(static_cast<float>(milliseconds) / kMillisecondsPerSecond);
    envelope_->Redraw();
}

/// Any thread.
void WPlayer::PlayKey(int key, int velocity) {
    // Velocity 0 means that the key was released, as in MIDI, where a note-on with velocity 0 is a
    // note-off.
    velocity > 0 ? player_.NoteOn(key, velocity) : player_.NoteOff(key);
}

void WPlayer::OnMidiNote(int /*channel*/, int key, int velocity) {
    PlayKey(key, velocity);
    // The note sounds at once on the calling thread, but drawing the key is posted, so that the
    // keyboard control is touched only when the window handles its messages.
    PostWindowMsg(GetHandle(), kKeyPlayed, key, velocity);
}

void WPlayer::OnMidiCtrl(int /*channel*/, int controller, int value) {
    // The pedal counts as down for any value but 0, so 1 already holds the notes. The call names
    // no voice, so the state is shared by the whole class.
    if (controller == kSustainPedal) AkVoice::SetSustain(value != 0);
}

}  // namespace vorlane
