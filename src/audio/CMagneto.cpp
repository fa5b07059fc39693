// The recorder's side on the UI thread: starting, stopping and saving takes.

#include "audio/CMagneto.h"

#include <utility>

#include "audio/MidiBus.h"
#include "project/MyProject.h"
#include "util/MessageQueue.h"

namespace vorlane {
namespace {

/// The pause in which the noise floor is measured, unless the user has chosen one.
constexpr int kNoisePauseSeconds = 2;

}  // namespace

// The disk thread's callback only posts the take's number. EndTake then runs from the main queue,
// on the UI thread, where the project may be touched.
CMagneto::CMagneto(MyProject& project, MidiBus& midi, MemoPool& pool)
    : project_(project),
      midi_(midi),
      errands_(MessageQueue::Main().Attach([this](const WindowMessage& message) { OnErrand(message); })),
      disk_(pool, [this] { PostWindowMsg(errands_, kEndTake, takeNumber_); }) {
    ApplySettings();
}

CMagneto::~CMagneto() {
    // Ends a sounding note and still saves a take that is complete.
    Settle();
    MessageQueue::Main().Detach(errands_);
}

void CMagneto::SetRecordWindow(WindowRef window) {
    // Controls are published as a whole, so a change to one field starts from the current copy to
    // keep the others.
    Controls controls = controls_.Get();
    controls.window = window;
    controls_.Set(controls);
}

void CMagneto::ApplySettings() {
    const CompressorSettings& compressor = project_.settings.compressor;
    compressor_.SetThreshold(compressor.thresholdDb);
    compressor_.SetRatio(compressor.ratio);
    compressor_.SetAttack(compressor.attackSeconds);
    compressor_.SetDecay(compressor.decaySeconds);
    compressor_.SetGain(compressor.gainDb);

    Controls controls = controls_.Get();
    controls.compress = compressor.on;
    controls.recording = project_.settings.recording;
    controls.maxFrames = take_.key == kNoNote ? 0 : project_.MaxRecordSize(take_.key);
    controls.noteOffFrames = project_.MaxMidiSize();
    controls_.Set(controls);
}

// Rounds down: half a second at 44100 is 22050 frames, which makes 10 blocks of 2048.
int CMagneto::TimeToBuffer(float seconds) const {
    return static_cast<int>(static_cast<float>(project_.settings.audio.sampleRate) * seconds) / blockFrames_;
}

void CMagneto::PlayRecord(int key, int velocity, VlpSamp* sample, const std::string& path) {
    // If the previous take was complete but could not be saved, no new one starts.
    if (!Settle()) return;
    PrepareTake(key, velocity);
    midi_.SetMidiThru(true);
    if (sample && !disk_.WavOpen(path, take_.record, blockFrames_)) {
        ReportFailure(disk_.GetError());
        return;
    }
    take_.writing = sample != nullptr;
    // Set only after the file is open, so that after a failed WavOpen the next Settle finds
    // nothing to save or report.
    sample_ = sample;
    path_ = path;

    PostState(controls_.Get().window, State::kWaiting);
    // Needed after PrepareTake, because maxFrames depends on the new take's key.
    ApplySettings();
    // Comes last: from here on take_ belongs to the audio thread.
    SetArmed(true);
}

void CMagneto::PrepareTake(int key, int velocity) {
    const AudioSettings& audio = project_.settings.audio;
    const RecordingSettings& recording = project_.settings.recording;

    take_ = {.key = key, .velocity = velocity, .rate = audio.sampleRate, .record = VlpSamp(key, velocity)};
    take_.record.bits = audio.bits;
    take_.record.rate = audio.sampleRate;
    take_.record.channels = audio.channels;

    take_.measureNoise = recording.inThreshold == RecordingSettings::kAutoThreshold;
    std::int64_t pauseSeconds = recording.pauseSeconds;
    // Measuring the noise needs a pause, so an automatic one becomes 2 seconds, or 88200 frames at
    // 44100. Without any pause the take begins in kAwaitQuiet.
    if (pauseSeconds <= RecordingSettings::kAutoPause && take_.measureNoise) pauseSeconds = kNoisePauseSeconds;
    take_.pauseLeft = pauseSeconds * audio.sampleRate;
    take_.phase = take_.pauseLeft > 0 ? Phase::kPause : Phase::kAwaitQuiet;
}

void CMagneto::Stop() {
    Settle();
    PostState(controls_.Get().window, State::kDone);
}

void CMagneto::SetArmed(bool armed) {
    Controls controls = controls_.Get();
    controls.armed = armed;
    controls_.Set(controls);
}

void CMagneto::OnErrand(const WindowMessage& message) {
    if (message.message == kAdoptNoiseLevel) AdoptNoiseLevel();
    // Settle raises the number, so an end posted for take 3 is ignored once a Stop has made it 4.
    if (message.message == kEndTake && message.wParam == takeNumber_) EndTake();
}

void CMagneto::AdoptNoiseLevel() {
    // Copied once, because the thresholds and the exchange below must refer to the same value even
    // if the level rises meanwhile.
    float level = noiseLevel_;
    if (level == 0) return;
    project_.settings.recording.inThreshold = level;
    project_.settings.recording.outThreshold = level;
    ApplySettings();
    noiseLevel_.compare_exchange_strong(level, 0);  // if it has risen again, another errand is on its way
    SendWindowMsg(controls_.Get().window, kThresholdsMessage);
}

void CMagneto::EndTake() {
    // Sent, not posted: if it waited in the queue, it could start the next take after the user's stop.
    if (Settle()) SendWindowMsg(controls_.Get().window, kSavedMessage, take_.key, take_.velocity);
}

/// Takes the take back from the other threads and saves it if it is complete. False after a failure, which is reported.
bool CMagneto::Settle() {
    // Must come first: it returns take_ to the UI thread, and EndNote reads it.
    SetArmed(false);
    EndNote();
    disk_.WavAbort();
    recordedFrames_ = 0;
    ++takeNumber_;

    // Taking the pointer out makes sure that a take is saved or reported once; a second Settle
    // finds none and succeeds.
    VlpSamp* const sample = std::exchange(sample_, nullptr);
    if (!sample) return true;
    if (disk_.GetState() == DiskThread::State::kSaved) return SaveTake(*sample);
    // A take that was merely cut short is discarded and does not count as a failure.
    if (disk_.GetState() != DiskThread::State::kFailed) return true;
    ReportFailure(disk_.GetError());
    return false;
}

bool CMagneto::SaveTake(VlpSamp& sample) {
    const VlpSamp& record = take_.record;
    sample.SetKey(take_.key);
    sample.BeginTake(path_);
    // Copies only the SampleFormat part of the record. The span and the checksum follow
    // separately.
    static_cast<SampleFormat&>(sample) = record;
    sample.SetSpan(record.GetSampleStart(), record.GetSampleEnd());
    sample.SetChecksum(record.GetChecksum());

    // If this fails the take is good all the same. It stays in the project, for the next save that succeeds.
    if (project_.Save()) return true;
    ReportFailure(project_.GetError());
    return false;
}

void CMagneto::ReportFailure(const std::string& error) {
    // Stored before the messages go out, so that the window finds the text in GetError.
    error_ = error;
    LogPrint("%s", error.c_str());
    const WindowRef window = controls_.Get().window;
    // A take that has reached kClosing gets only the failure message.
    if (take_.phase != Phase::kClosing) {
        PostState(window, State::kDone);
        PostWindowMsg(window, kNoteMessage, kNoNote, kNoNote);
    }
    PostWindowMsg(window, kFailedMessage, take_.key, take_.velocity);
}

void CMagneto::OutSendNote(int key, int velocity) {
    midi_.InSendNote(0, key, velocity);
    // Velocity 0 ends the note, so EndNote can be called repeatedly and sends at most one
    // note-off.
    take_.noteOn = velocity > 0;
}

void CMagneto::EndNote() {
    if (take_.noteOn) OutSendNote(take_.key, 0);
}

void CMagneto::PostState(WindowRef window, State state) {
    PostWindowMsg(window, kStateMessage, static_cast<std::intptr_t>(state));
}

}  // namespace vorlane
