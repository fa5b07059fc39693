// The recording window's knobs and switches. Each change goes straight into the project, and on to the recorder.

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Globals.h"
#include "app/windows/WRecord.h"
#include "toolkit/controls/XPicMap.h"
#include "toolkit/controls/XPotar.h"
#include "toolkit/controls/XTextBox.h"
#include "util/FourCC.h"

namespace vorlane {
namespace {

using enum WRecord::CommandId;

// Carries the recording settings between the project, the knobs and the recorder. A table
// describes the knobs, and a pair of functions converts each setting between the project's unit
// and the knob's. When the window is shown, DisplayOptions loads the dials with restoring_ set, so
// that they refresh their texts but write nothing. A turn by the user goes through TurnKnob, which
// shows the value, stores it, takes a linked knob along and then has the recorder apply the
// settings.
constexpr int kLowestDecibels = -96;

/// The rectangles are relative to the knob's top left corner.
struct KnobStyle {
    XRect dial;
    DialDot dot;
    XRect text;
    XColor textBack;
};

// CreateKnobs moves both rectangles by the row's position. For the knob at {22, 61}, the text
// {-10, 31, 36, 43} lands at {12, 92, 58, 104}, centred under the dial.
constexpr KnobStyle kSmall{{0, 0, 26, 26}, {14.4f, 14.7f, 8.0f}, {-10, 31, 36, 43}, {20, 20, 30}};
constexpr KnobStyle kLarge{{0, 0, 31, 31}, {16.0f, 15.5f, 9.8f}, {-12, 34, 44, 46}, {20, 20, 40}};

struct KnobRow {
    int command;
    // A constexpr table can hold this reference only because kSmall and kLarge have static
    // storage.
    const KnobStyle& style;
    XPoint position;
    float minimum;
    float maximum;
    float step;
    float fineStep;
    const char* format;
    std::optional<int> automatic;  ///< The value that reads "Auto".
};

// The rows are found by command, so their order is free. A new knob also needs a case in
// ReadSetting and in WriteSetting, or it shows 0 and its turns are not stored.
constexpr KnobRow kKnobs[] = {
    {kThreshold, kSmall, {22, 61}, -36, -6, 1, 1, "%.0f dB", {}},
    {kRatio, kSmall, {77, 61}, 1, 8, 0.5f, 0.5f, "%.1f", {}},
    {kAttack, kSmall, {48, 144}, 0, 4, 0.1f, 0.1f, "%.2f s", {}},
    {kDecay, kSmall, {104, 144}, 0, 4, 0.1f, 0.1f, "%.2f s", {}},
    {kGain, kSmall, {132, 61}, -12, 12, 0.5f, 0.5f, "%.0f dB", {}},
    {kPreRecord, kLarge, {222, 59}, 0, 1000, 10, 1, "%d smp", {}},
    {kInThreshold, kLarge, {222, 141}, kLowestDecibels, -6, 0.5f, 0.1f, "%.1f dB", kLowestDecibels},
    {kOutThreshold, kLarge, {545, 141}, kLowestDecibels, -6, 0.5f, 0.1f, "%.1f dB", {}},
    {kPostRecord, kLarge, {545, 59}, 0, 5, 0.1f, 0.1f, "%.1f sec", {}},
    {kMaxTime, kLarge, {351, 166}, 1, 120, 1, 0.1f, "%d sec", {}},
    {kMaxTimeHigh, kLarge, {416, 166}, 1, 120, 1, 0.1f, "%d sec", {}},
    {kPause, kLarge, {481, 166}, 0, 30, 1, 1, "%d sec", RecordingSettings::kAutoPause},
    {kNoteOff, kLarge, {287, 166}, 0, 120, 1, 0.1f, "%d sec", RecordingSettings::kAutoNoteOff},
};

/// Empty for a control without one.
std::string_view HelpText(int command) {
    // The views point into string literals and so outlive the call. The compressor's knobs have no
    // case here and show no help.
    switch (command) {
        case kPreRecord:
            return "Pre Record: This is the number of samples to record before the audio level goes above the In "
                   "Threshold";
        case kInThreshold: return "In Threshold: The recording will start when the audio level reaches this threshold";
        case kOutThreshold:
            return "Out Threshold: The recording will go into Post Record Mode when the audio level goes below this "
                   "threshold.";
        case kPostRecord:
            return "Post Record: This is the duration to record after the audio level goes below the Out Threshold";
        case kMaxTime: return "Maximum Recording Time: Set the maximum recording time for all the samples.";
        case kMaxTimeHigh:
            return "Maximum Recording Time (high): Set the maximum recording time for the highest note that you want "
                   "to record.";
        case kPause: return "Pause Duration: Set the duration of the pause between two recordings";
        case kNoteOff:
            return "MIDI Note Off: The default parameter 'Auto' means that the MIDI note off will be sent at the end "
                   "of each recording; however, manual settings should be shorter in length than the Max Rec setting";
        default: return {};
    }
}

float ToDecibels(float amplitude) {
    // Full scale, 1.0, gives 0 dB and 0.5 gives about -6 dB. Zero gives minus infinity.
    return 20 * std::log10(amplitude);
}

float ToAmplitude(float decibels) {
    // The inverse of ToDecibels: -6 dB gives about 0.5, and -96 dB about 0.000016.
    return std::pow(10.0f, decibels / 20);
}

/// The project's setting, in the knob's unit.
float ReadSetting(int command) {
    const CompressorSettings& compressor = g_vlp->settings.compressor;
    const RecordingSettings& recording = g_vlp->settings.recording;
    // The project keeps the two recording thresholds as amplitudes, so they are converted. The
    // compressor's threshold is already in decibels.
    switch (command) {
        case kThreshold: return compressor.thresholdDb;
        case kRatio: return compressor.ratio;
        case kAttack: return compressor.attackSeconds;
        case kDecay: return compressor.decaySeconds;
        case kGain: return compressor.gainDb;
        case kPreRecord: return static_cast<float>(recording.preRecordFrames);
        case kInThreshold: return ToDecibels(recording.inThreshold);
        case kOutThreshold: return ToDecibels(recording.outThreshold);
        case kPostRecord: return recording.postRecordSeconds;
        case kMaxTime: return static_cast<float>(recording.maxSeconds);
        case kMaxTimeHigh: return static_cast<float>(recording.maxSecondsHigh);
        case kPause: return static_cast<float>(recording.pauseSeconds);
        case kNoteOff: return static_cast<float>(recording.noteOffSeconds);
        default: return 0;
    }
}

void WriteSetting(int command, float value) {
    CompressorSettings& compressor = g_vlp->settings.compressor;
    RecordingSettings& recording = g_vlp->settings.recording;
    // The cast cuts towards zero, so 12.9 is stored as 12.
    const auto whole = static_cast<std::int32_t>(value);
    switch (command) {
        case kThreshold: compressor.thresholdDb = value; break;
        case kRatio: compressor.ratio = value; break;
        case kAttack: compressor.attackSeconds = value; break;
        case kDecay: compressor.decaySeconds = value; break;
        case kGain: compressor.gainDb = value; break;
        case kPreRecord: recording.preRecordFrames = whole; break;
        case kInThreshold:
            // Only the very bottom of the dial means automatic: -95.5 is cut to -95 and stored as
            // an amplitude.
            recording.inThreshold = whole == kLowestDecibels ? RecordingSettings::kAutoThreshold : ToAmplitude(value);
            break;
        case kOutThreshold: recording.outThreshold = ToAmplitude(value); break;
        case kPostRecord: recording.postRecordSeconds = value; break;
        case kMaxTime: recording.maxSeconds = whole; break;
        case kMaxTimeHigh: recording.maxSecondsHigh = whole; break;
        case kPause: recording.pauseSeconds = whole; break;
        case kNoteOff: recording.noteOffSeconds = whole; break;
        default: break;
    }
}

}  // namespace

void WRecord::CreateKnobs(XControl& pane) {
    for (const KnobRow& row : kKnobs) {
        const auto [x, y] = row.position;
        // The dial sends its row's command, which OnCommand passes to TurnKnob through its default
        // case.
        XPotar* const dial = pane.Add<XPotar>(row.style.dial.Moved(x, y), row.command);
        dial->SetTransparent();
        dial->SetDot(row.style.dot.x, row.style.dot.y, row.style.dot.radius);
        dial->SetRange(row.minimum, row.maximum, row.step, row.fineStep);
        // Relies on the order of CommandId, where the compressor's knobs run up to kGain. One
        // numbered above it would not be enabled and disabled with the group.
        if (row.command <= kGain) dial->SetGroup(kCompressorGroup);

        XTextBox* const text = pane.Add<XTextBox>(row.style.text.Moved(x, y));
        text->SetBackColor(row.style.textBack);
        text->SetTextColor({255, 250, 240});
        text->SetFramColor(kTransparent);
        text->SetFormatString(row.format);
        knobs_[row.command] = {dial, text};
    }
}

void WRecord::CreateSwitches(XControl& pane) {
    compressorSwitch_ = pane.Add<XPicMap>({37, 8, 140, 33}, kCompressor);
    compressorSwitch_->SetTransparent();
    compressorSwitch_->SetPic("comp0.png", "comp1.png");
    compressorSwitch_->AddToggle({0, 0, 104, 28}, 0);

    options_ = pane.Add<XPicMap>({14, 236, 382, 290}, kOptions);
    options_->SetTransparent();
    options_->SetPic("recoption0.png", "recoption1.png");
    // Each pair of alternatives shares a tag, and DisplayOptions sets just one of the two. The
    // switches without a tag stand alone.
    options_->AddToggle({63, 1, 146, 25}, kOneProgram, FourCC("mode"));
    options_->AddToggle({147, 1, 230, 25}, kAllPrograms, FourCC("mode"));
    options_->AddToggle({288, 1, 370, 25}, kMonitor);
    options_->AddToggle({65, 29, 148, 54}, kKeyByKey, FourCC("prio"));
    options_->AddToggle({149, 29, 212, 54}, kVelocityByVelocity, FourCC("prio"));
    options_->AddToggle({300, 29, 362, 54}, kStereo);
}

void WRecord::DisplayOptions() {
    const ProjectSettings& settings = g_vlp->settings;
    compressorSwitch_->SetValue(0, settings.compressor.on);
    // Brings the knob group and the recorder into line with the switch. The value it writes back
    // is the one just read, so the project does not change.
    SwitchCompressor(settings.compressor.on);

    // Keeps TurnKnob from writing and from moving linked knobs. The map is walked by command,
    // kMaxTime before kMaxTimeHigh: with 10 and 30 stored, restoring the 10 would otherwise pull
    // kMaxTimeHigh to 10, and the 30 would be lost before it was read.
    restoring_ = true;
    for (const auto& [command, knob] : knobs_) knob.dial->SetValue(ReadSetting(command));
    restoring_ = false;

    options_->SetValue(settings.recording.allPrograms ? kAllPrograms : kOneProgram, 1);
    options_->SetValue(settings.recording.order == RecordOrder::kKeyByKey ? kKeyByKey : kVelocityByVelocity, 1);
    // One channel gives 0 and two give 1.
    options_->SetValue(kStereo, settings.audio.channels - 1);
    // Monitoring is not a project setting. OnShow turns it off before calling this.
    options_->SetValue(kMonitor, monitoring_);
}

/// The recorder has measured the noise, and put both thresholds just above it.
void WRecord::DisplayThresholds() {
    // restoring_ is not set here, so a dial that moves goes all the way through TurnKnob, to the
    // project and the recorder.
    for (const int command : {kInThreshold, kOutThreshold}) knobs_[command].dial->SetValue(ReadSetting(command));
}

void WRecord::TurnKnob(int command) {
    // OnCommand sends every command it does not know here, so one without a row is dropped.
    const KnobRow* const row = std::ranges::find(kKnobs, command, &KnobRow::command);
    if (row == std::end(kKnobs)) return;
    const Knob& knob = knobs_[command];
    const float value = knob.dial->GetValue();
    // An empty optional equals no number, so knobs without an automatic value never match. The
    // cast is the one WriteSetting makes, so the text says "Auto" for -96 but not for -95.5, just
    // as the setting is stored.
    const bool automatic = static_cast<int>(value) == row->automatic;
    automatic ? knob.text->SetLabel("Auto") : knob.text->SetValue(value);
    if (restoring_) return;

    WriteSetting(command, value);
    // The link goes one way. Turning kMaxTimeHigh leaves kMaxTime alone, so a different time for
    // the high notes has to be set last. The knobs that follow have no follower of their own,
    // which ends the recursion after one step.
    if (command == kMaxTime) Follow(kMaxTimeHigh, value);
    if (command == kInThreshold) {
        Follow(kOutThreshold, value);
        // Must come after Follow. The out threshold has no automatic value in its row, so its own
        // TurnKnob has just written "-96.0 dB".
        if (automatic) knobs_[kOutThreshold].text->SetLabel("Auto");
    }
    recorder_.ApplySettings();
}

/// Takes a second knob along.
void WRecord::Follow(int command, float value) {
    // If 300 is stored for kMaxTimeHigh, its dial can only stand at the end of its range, 120.
    // Taking it along to 120 then moves nothing, and only the direct call to TurnKnob replaces the
    // 300.
    XPotar& dial = *knobs_[command].dial;
    // A knob that is there already keeps quiet, although it may stand for a setting outside its range.
    dial.GetValue() == value ? TurnKnob(command) : dial.SetValue(value);
}

void WRecord::SwitchCompressor(bool on) {
    g_vlp->settings.compressor.on = on;
    on ? GroupEnable(kCompressorGroup) : GroupDisable(kCompressorGroup);
    recorder_.ApplySettings();
}

void WRecord::SwitchOption(int zone, bool on) {
    ProjectSettings& settings = g_vlp->settings;
    // For the paired zones the zone itself is the choice, so `on` is not consulted.
    switch (zone) {
        case kOneProgram: settings.recording.allPrograms = false; break;
        case kAllPrograms: settings.recording.allPrograms = true; break;
        case kKeyByKey: settings.recording.order = RecordOrder::kKeyByKey; break;
        case kVelocityByVelocity: settings.recording.order = RecordOrder::kVelocityByVelocity; break;
        case kStereo: settings.audio.channels = on ? 2 : 1; break;
        case kMonitor:
            // Kept as well as passed on, because ConnectAudio and PlayRecordStart set the bus up
            // again from it.
            monitoring_ = on;
            g_bus->SetMonitor(on);
            g_bus->EnablePlay(on);
            break;
        default: break;
    }
}

void WRecord::OnControlMouseDown(int command) {
    // The help stays up while the mouse button is held, and OnControlMouseUp takes it away.
    if (const std::string_view text = HelpText(command); !text.empty()) DisplayHelp(text);
}

void WRecord::OnControlMouseUp(int command) {
    // Makes the same test as the press, so releasing a control without help leaves the display
    // untouched.
    if (!HelpText(command).empty()) DisplayHelp({});
}

}  // namespace vorlane
