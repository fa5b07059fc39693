/*
 * Holds the open project in memory: its paths, its programs, and the walk through the cells to
 * record. Create empties the project, sets the paths and then adds a program; the order matters
 * because the first program opens the sample folder, which is found from the project's folder and
 * name. The mapping is the CMapping base, so the programs share one selection of keys and
 * velocities.
 */
#include "project/MyProject.h"

#include <algorithm>
#include <filesystem>

#include "util/FileReplacement.h"
#include "util/NoteName.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

/// A dot and three letters.
constexpr std::size_t kExtensionLength = 4;

/// Steps an (outer, inner) pair of walks to its next value, the inner one first.
bool Step(int& outer, int& inner, auto nextOuter, auto nextInner) {
    // With keys 36 and 48 as outer and velocities 64 and 127 as inner values, the walk gives
    // 36/64, 36/127, 48/64, 48/127, then false. The inner value is then back at its first, so a
    // new walk must set both to kNone.
    if (outer == CMapping::kNone) outer = nextOuter(outer);
    if (outer == CMapping::kNone) return false;
    inner = nextInner(inner);
    if (inner != CMapping::kNone) return true;
    outer = nextOuter(outer);
    inner = nextInner(CMapping::kNone);
    return outer != CMapping::kNone && inner != CMapping::kNone;
}

}  // namespace

void MyProject::Reset() {
    settings = {};
    name_.clear();
    patchNames_.Clear();
    NoteClear();
    VeloClear();
    programs_.clear();
    current_ = 0;
    instrument_.Clear();
}

void MyProject::Create(const std::string& path) {
    Restart(path);
    CreateProgram(name_);
}

void MyProject::SetFullPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(NativePath(path), error);
    folder_.SetPath((file.parent_path() / "").native());
    name_ = file.filename();
    // The size test keeps the subtraction from wrapping for short names. "bass.vlp" becomes
    // "bass", while "bass.wave" stays whole.
    if (name_.size() >= kExtensionLength && name_[name_.size() - kExtensionLength] == '.') {
        name_.resize(name_.size() - kExtensionLength);
    }
    fullPath_ = folder_.MakeFilePath(name_, "vlp");
    backupPath_ = folder_.MakeFilePath(name_, "backup");
    // The paths may now name a file that has not been read, so its backup must not be replaced by
    // what is in memory.
    mayRenewBackup_ = false;
}

int MyProject::CountUsers(const std::string& path) const {
    int users = 0;
    for (const auto& program : programs_) users += program->CountUsers(path);
    return users;
}

VlpProg* MyProject::CreateProgram(std::string_view name) {
    if (ProgramCount() == kMaxPrograms) return nullptr;
    if (programs_.empty()) OpenSampleFolder();
    // ProgramCount is taken before the list grows, so the index equals the position. The list
    // holds pointers, so a program's address stays valid while others are added.
    VlpProg& program = *programs_.emplace_back(std::make_unique<VlpProg>(ProgramCount(), *this));
    program.SetName(name);
    return &program;
}

VlpProg* MyProject::GetProgram(int index) {
    return HasProgram(index) ? programs_[index].get() : nullptr;
}

const VlpProg* MyProject::GetProgram(int index) const {
    return HasProgram(index) ? programs_[index].get() : nullptr;
}

std::string MyProject::ProgramName(int index) const {
    return HasProgram(index) ? programs_[index]->GetName() : "";
}

bool MyProject::ProgramExist(std::string_view name) const {
    return name.empty() || std::ranges::any_of(programs_, [&](const auto& each) { return each->GetName() == name; });
}

VlpProg* MyProject::SelectProgram(int index) {
    if (HasProgram(index)) current_ = index;
    return GetProgram(index);
}

void MyProject::MarkToConvert(int index) {
    // An index that is neither kAllPrograms nor a program's unmarks them all.
    for (const auto& program : programs_) program->SetConvert(index == kAllPrograms || index == program->GetIndex());
}

int MyProject::NumberOfRecordedSamples() const {
    int count = 0;
    for (const auto& program : programs_) count += program->RecordCount();
    return count;
}

void MyProject::RemoveLeftoverTakes() const {
    // Takes are written into the sample folder only: elsewhere a hidden file of that name is somebody else's.
    const auto inSampleFolder = [folder = std::string_view(sampleFolder_.GetPath())](std::string_view path) {
        // A further slash means a subfolder, which is left alone: under "/a/b_vlp/", "x.wav"
        // passes and "old/x.wav" does not.
        return path.starts_with(folder) && path.find('/', folder.size()) == std::string_view::npos;
    };
    for (const auto& program : programs_) {
        for (const auto [key, velocity] : Cells()) {
            // A take is written under the name derived for its cell, or under the name the cell has in the folder.
            const std::string derived = program->DerivedPath(key, velocity);
            FileReplacement::RemoveLeftover(derived);
            const std::string path = program->SamplePath(key, velocity);
            if (path != derived && inSampleFolder(path)) FileReplacement::RemoveLeftover(path);
        }
    }
}

bool MyProject::GetNextSample(int& key, int& velocity, bool skipRecorded) const {
    const auto nextKey = [this](int after) { return GetNextKey(after); };
    const auto nextVelocity = [this](int after) { return GetNextVel(after); };
    const bool keyByKey = settings.recording.order == RecordOrder::kKeyByKey;
    // Null means that no cell is passed over, which is also the case when there is no current
    // program.
    const VlpProg* program = skipRecorded ? CurrentProgram() : nullptr;
    // The record order just swaps the roles: either all velocities of a key come first, or all
    // keys of a velocity.
    while (keyByKey ? Step(key, velocity, nextKey, nextVelocity) : Step(velocity, key, nextVelocity, nextKey)) {
        if (!program || !program->IsRecorded(key, velocity)) return true;
    }
    return false;
}

std::int32_t MyProject::MaxRecordSize(int key) const {
    const RecordingSettings& recording = settings.recording;
    // At least 1, so that a range of one key does not divide by zero.
    const int span = std::max(GetHiKey() - GetLoKey(), 1);
    const int offset = std::clamp(key, GetLoKey(), GetHiKey()) - GetLoKey();
    const float fraction = static_cast<float>(offset) / static_cast<float>(span);
    const float seconds = static_cast<float>(recording.maxSeconds) +
                          fraction * static_cast<float>(recording.maxSecondsHigh - recording.maxSeconds);
    // Cut to whole seconds before the sample rate comes in: with keys 24..83 and limits of 10 and
    // 4 seconds, key 53 gets 10 - 6 * 29/59 = 7.05, so 7 seconds, or 308700 frames at 44100.
    return static_cast<std::int32_t>(seconds) * settings.audio.sampleRate;
}

std::int32_t MyProject::MaxMidiSize() const {
    return settings.recording.noteOffSeconds * settings.audio.sampleRate;
}

int MyProject::FirstMidiChannel() const {
    const auto& channels = settings.midi.channels;
    const auto first = std::ranges::find_if(channels, [](std::uint8_t flag) { return flag != 0; });
    return first == channels.end() ? -1 : static_cast<int>(first - channels.begin());
}

std::string MyProject::Midi2Str(int key) {
    return NoteName(key);
}

/// An empty project at `path`, which is a copy because the caller may pass one of our own strings.
void MyProject::Restart(std::string path) {
    Reset();
    SetFullPath(path);
}

void MyProject::OpenSampleFolder() {
    sampleFolder_ = folder_;
    // A folder ending in "_vlp" is taken if it can be opened, before one ending in "_samples" is
    // tried. Without a name the samples go into the project's folder.
    if (name_.empty() || sampleFolder_.OpenFolder(name_ + "_vlp")) return;
    // If it cannot be made, the samples go beside the project file.
    std::ignore = sampleFolder_.CreateFolder(name_ + "_samples");
}

bool MyProject::Fail(std::string reason) {
    // Returning false lets a caller store the reason and give up in one statement.
    error_ = std::move(reason);
    return false;
}

}  // namespace vorlane
