/*
 * Holds the samples of one program in a grid of keys and velocities, and the MIDI state that
 * selects its sound on each channel. Records are made when first asked for, so code that only
 * looks must cope with missing ones. A take without a path of its own lives in a file named after
 * program, velocity and key, so renaming the program changes where it is looked for. As two cells
 * can arrive at the same file, the project counts the users of a path before a take is placed
 * there or its file is deleted.
 */
#include "project/VlpProg.h"

#include <algorithm>
#include <cassert>

#include "project/ChunkFields.h"
#include "project/MyProject.h"
#include "util/NoteName.h"
#include "util/Text.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

using fields::Within;

constexpr int kMaxMidiValue = 127;
constexpr int kBankSelect = 0;
constexpr int kFineOffset = 32;         // controller n + 32 is the low byte of controller n
constexpr int kFirstSwitch = 64;        // from here on, controllers have one byte
constexpr int kFirstChannelMode = 120;  // "all sound off" and the like: commands, not state

bool IsCell(int key, int velocity) {
    return Within(key, 0, CMapping::kKeys - 1) && Within(velocity, 0, CMapping::kVelocities - 1);
}

bool IsChannel(int channel) {
    return Within(channel, 0, kMidiChannels - 1);
}

bool IsController(int controller) {
    return Within(controller, 0, VlpProg::kControllers - 1);
}

// Anything outside 0 to 127 turns into "unset", so 128 is dropped and does not wrap around in the
// signed byte.
std::int8_t MidiValueOrUnset(int value) {
    return static_cast<std::int8_t>(Within(value, 0, kMaxMidiValue) ? value : VlpProg::kUnset);
}

/// How the names that the cells of a key derive end: "_c#3.wav".
const std::string& DerivedEnding(int key) {
    // Built once, on the first call, since CountUsers asks for an ending per key each time.
    static const auto kEndings = [] {
        std::array<std::string, CMapping::kKeys> endings;
        for (int each = 0; each < CMapping::kKeys; ++each) endings[each] = '_' + ToLower(NoteName(each)) + ".wav";
        return endings;
    }();
    return kEndings[key];
}

int NthOf(const std::vector<int>& numbers, int n) {
    return n >= 0 && n < std::ssize(numbers) ? numbers[n] : CMapping::kNone;
}

/// The records that the mapped cells have so far.
std::vector<const VlpSamp*> MappedSamples(const VlpProg& program) {
    // Uses FindSample, so counting creates no records. Samples outside the current mapping are
    // left out, unlike in RecordedSamples.
    std::vector<const VlpSamp*> samples;
    for (const auto [key, velocity] : program.GetMapping().Cells()) {
        if (const VlpSamp* sample = program.FindSample(key, velocity)) samples.push_back(sample);
    }
    return samples;
}

}  // namespace

VlpProg::VlpProg(int index, MyProject& project) : index_(index), project_(project) {}

void VlpProg::SetName(std::string_view name) {
    name_ = CutText(name, fields::kMaxNameLength);
}

VlpSamp& VlpProg::GetSample(int key, int velocity) {
    assert(IsCell(key, velocity));
    // A row is either empty or has its full length, which is what FindSample tests. On a full row
    // this does nothing.
    samples_[key].resize(CMapping::kVelocities);
    auto& sample = samples_[key][velocity];
    if (!sample) sample = std::make_unique<VlpSamp>(key, velocity, this);
    return *sample;
}

const VlpSamp* VlpProg::FindSample(int key, int velocity) const {
    return IsCell(key, velocity) && !samples_[key].empty() ? samples_[key][velocity].get() : nullptr;
}

bool VlpProg::IsRecorded(int key, int velocity) const {
    const VlpSamp* sample = FindSample(key, velocity);
    return sample && sample->IsRecorded();
}

// Covers the whole grid, mapped or not, by rising key and then velocity. The pointers still belong
// to the program.
std::vector<VlpSamp*> VlpProg::RecordedSamples() {
    std::vector<VlpSamp*> recorded;
    for (const auto& row : samples_) {
        for (const auto& sample : row) {
            if (sample && sample->IsRecorded()) recorded.push_back(sample.get());
        }
    }
    return recorded;
}

std::vector<std::string> VlpProg::SetAsideFiles() const {
    std::vector<std::string> files;
    for (int key = 0; key < CMapping::kKeys; ++key) {
        for (const auto& sample : samples_[key]) {
            if (const VlpSamp* kept = sample ? sample->GetSetAside() : nullptr) {
                files.push_back(TakePath(*kept, key, sample->GetVelocity()));
            }
        }
    }
    return files;
}

// "Song" at velocity 127 and c3 gives "Song127_c3". Nothing separates name and velocity, so
// different programs can produce equal names.
std::string VlpProg::SampleName(int key, int velocity) const {
    return SafeFileName(Format("%s%d_%s", name_.c_str(), velocity, ToLower(NoteName(key)).c_str()));
}

std::string VlpProg::DerivedPath(int key, int velocity) const {
    return project_.SampleDir().MakeFilePath(SampleName(key, velocity), "wav");
}

std::string VlpProg::TakePath(const VlpSamp& take, int key, int velocity) const {
    return take.GetPath().empty() ? DerivedPath(key, velocity) : take.GetPath();
}

// For a recorded cell this is where its take is; for another one, a path that its next take can
// use; for a cell without a record, an empty string.
std::string VlpProg::SamplePath(int key, int velocity) const {
    const VlpSamp* sample = FindSample(key, velocity);
    if (!sample) return {};
    std::string path = TakePath(*sample, key, velocity);
    if (sample->IsRecorded()) return path;

    // "Song" at velocity 127 and "Song1" at 27 derive the same name. No derived name ends like these stand-ins.
    // The cell's own take set aside makes way for its next take, as a recorded take does for a retake.
    const VlpSamp* kept = sample->GetSetAside();
    const std::string keptPath = kept ? TakePath(*kept, key, velocity) : "";
    // If "Song127_c3" is taken it tries "Song127_c3_2", then "_3" and so on. The limit is 1 where
    // the path is that of the cell's own take set aside, because CountUsers counts that take too.
    // It is worked out again for each candidate.
    for (int n = 2; project_.CountUsers(path) > (path == keptPath ? 1 : 0); ++n) {
        path = project_.SampleDir().MakeFilePath(Format("%s_%d", SampleName(key, velocity).c_str(), n), "wav");
    }
    return path;
}

int VlpProg::CountUsers(const std::string& path) const {
    int users = 0;
    for (int key = 0; key < CMapping::kKeys; ++key) {
        // Deriving a path takes long, and only the cells of one key can derive this one.
        const bool derivable = path.ends_with(DerivedEnding(key));
        for (const auto& sample : samples_[key]) {
            // A take whose file is away holds on to its name, for when the file is back.
            const VlpSamp* take = sample ? sample->GetTake() : nullptr;
            if (!take) continue;
            // A path of its own can point anywhere, so it is compared for every key; a derived one
            // is built only where the ending fits.
            users += take->GetPath().empty() ? derivable && DerivedPath(key, sample->GetVelocity()) == path
                                             : take->GetPath() == path;
        }
    }
    return users;
}

void VlpProg::DeleteSample(int key, int velocity, bool deleteFile) {
    // GetSample below would create a missing record, and it asserts that the cell exists.
    if (!FindSample(key, velocity)) return;
    if (deleteFile && IsRecorded(key, velocity)) {
        // Path and count are taken before the reset, while the sample still counts as a user. With
        // a second user the file stays.
        const std::string path = SamplePath(key, velocity);
        if (project_.CountUsers(path) == 1) ZelFileDelete(path);
    }
    GetSample(key, velocity).Reset();
}

const CMapping& VlpProg::GetMapping() const {
    return project_;
}

bool VlpProg::UpdateKeyRange() {
    return project_.UpdateKeyRange();
}

bool VlpProg::UpdateVelRange() {
    return project_.UpdateVelRange();
}

int VlpProg::IndexToKey(int n) const {
    return NthOf(project_.Keys(), n);
}

int VlpProg::IndexToVel(int n) const {
    return NthOf(project_.Velocities(), n);
}

int VlpProg::RecordCount() const {
    return static_cast<int>(std::ranges::count_if(MappedSamples(*this), &VlpSamp::IsRecorded));
}

int VlpProg::SelectedCount() const {
    return static_cast<int>(std::ranges::count_if(MappedSamples(*this), &VlpSamp::IsSelected));
}

float VlpProg::GetMaxPeak() const {
    float peak = 0;
    for (const VlpSamp* sample : MappedSamples(*this)) peak = std::max(peak, sample->GetPeak(VlpSamp::kBothChannels));
    return peak;
}

// A mapped cell with no record yet is not counted as recorded, so a single gap is enough to
// prevent conversion.
bool VlpProg::CanConvert() const {
    return RecordCount() == SampleCount();
}

void VlpProg::ResetLoops() {
    // Unlike the counts above, this creates the records that mapped cells lack.
    for (const auto [key, velocity] : project_.Cells()) GetSample(key, velocity).ResetLoop();
}

void VlpProg::ExportLoops() {
    for (const auto [key, velocity] : project_.Cells()) GetSample(key, velocity).ExportLoop(SampleName(key, velocity));
}

void VlpProg::SetMidiProgram(int channel, int program) {
    // An unknown channel is ignored, but a program out of range clears what was stored: -1 makes
    // the channel unset again.
    if (IsChannel(channel)) midi_[channel].program = MidiValueOrUnset(program);
}

int VlpProg::GetMidiProgram(int channel) const {
    return IsChannel(channel) ? midi_[channel].program : kUnset;
}

void VlpProg::SetMidiControl(int channel, int controller, int value) {
    if (IsChannel(channel) && IsController(controller)) midi_[channel].controls[controller] = MidiValueOrUnset(value);
}

int VlpProg::GetMidiControl(int channel, int controller) const {
    return IsChannel(channel) && IsController(controller) ? midi_[channel].controls[controller] : kUnset;
}

// Sends what is stored for the channels that are switched on. Unset values are left out, so the
// sound source keeps its own.
void VlpProg::MidiRecall(MidiOutput& output) const {
    for (int channel = 0; channel < kMidiChannels; ++channel) {
        if (!project_.settings.midi.channels[channel]) continue;
        const MidiState& state = midi_[channel];
        const auto send = [&](int controller) {
            const int value = state.controls[controller];
            if (value != kUnset) output.OutSendControl(channel, controller, value);
        };
        // A bank takes effect with the program change, which in turn may reset the other controllers.
        send(kBankSelect);
        send(kBankSelect + kFineOffset);
        if (state.program != kUnset) output.OutSendProgram(channel, state.program);
        // Goes through the pairs 1 and 33 up to 31 and 63, high byte first, because a receiver may
        // clear the low byte when the high one arrives.
        for (int controller = kBankSelect + 1; controller < kFineOffset; ++controller) {
            send(controller);
            send(controller + kFineOffset);
        }
        // Ends at 119: a stored value for 120 or above is not sent, as it would act as a command,
        // such as silencing the channel.
        for (int controller = kFirstSwitch; controller < kFirstChannelMode; ++controller) send(controller);
    }
}

}  // namespace vorlane
