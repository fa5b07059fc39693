// A program's chunks in the project file.

#include <filesystem>

#include "project/ChunkFields.h"
#include "project/MyProject.h"
#include "project/VlpProg.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

using namespace fields;

constexpr std::int32_t kProgramVersion = 1;
constexpr int kSavedControllers = 16;
constexpr std::size_t kSpareBytesPerChannel = 16;
constexpr std::int32_t kMaxEnvelopeMilliseconds = 60'000;
/// The largest whole number that a float holds exactly.
constexpr float kMaxParameter = 1 << 24;

// The stored cross-fade is not used: a loaded program gets one of these, by whether it has a "parm" chunk.
constexpr std::int32_t kCrossFadeWithoutParameters = 2000;
constexpr std::int32_t kCrossFadeWithParameters = 4000;

void SaveMidi(CExpRiff& riff, const VlpProg& program) {
    const auto chunk = riff.Chunk("mi16");
    for (int channel = 0; channel < kMidiChannels; ++channel) {
        riff.AddLong(program.GetMidiProgram(channel));
        for (int controller = 0; controller < kSavedControllers; ++controller) {
            riff.AddChar(static_cast<std::int8_t>(program.GetMidiControl(channel, controller)));
        }
        riff.AddDummy(kSpareBytesPerChannel);
    }
}

void LoadMidi(CImpRiff& riff, VlpProg& program) {
    for (int channel = 0; channel < kMidiChannels; ++channel) {
        program.SetMidiProgram(channel, riff.GetLong());
        for (int controller = 0; controller < kSavedControllers; ++controller) {
            if (std::int8_t value = 0; riff.Get(value)) program.SetMidiControl(channel, controller, value);
        }
        riff.MoveForward(kSpareBytesPerChannel);
    }
}

void SaveSamples(CExpRiff& riff, const VlpProg& program) {
    const VlpSamp unrecorded;
    const auto list = riff.Chunk("LIST", "SAMP");
    for (const auto [key, velocity] : program.GetMapping().Cells()) {
        const auto form = riff.Chunk("RIFF", "SAMP");
        const VlpSamp* sample = program.FindSample(key, velocity);
        (sample ? *sample : unrecorded).Save(riff);
    }
}

bool LookAlike(const std::string& path, const std::string& other) {
    return ZelFileSize(path) == ZelFileSize(other) &&
           ZelFileChecksum(path, VlpSamp::kChecksumWords) == ZelFileChecksum(other, VlpSamp::kChecksumWords);
}

/// An explicit path into the sample folder goes stale when the project is moved or copied; the file came along.
void FollowMovedFolder(VlpSamp& sample, const ZekDir& sampleFolder) {
    if (sample.GetPath().empty()) return;
    const std::filesystem::path stored = sample.GetPath();
    const std::filesystem::path moved = sampleFolder.MakeFilePath(stored.filename().native());
    if (moved == stored || moved.parent_path().filename() != stored.parent_path().filename()) return;
    if (!ZelFileExist(moved.native())) return;
    if (!ZelFileExist(stored.native()) || LookAlike(stored, moved)) sample.SetPath(moved);
}

/// True if the list holds exactly one sample for each mapped cell.
bool LoadSamples(CImpRiff& riff, VlpProg& program) {
    const int level = riff.GetCurrentLevel() + 1;
    const auto openSample = [&] { return riff.OpenChunk(level) && riff.ChunkCmp("RIFF", "SAMP"); };
    for (const auto [key, velocity] : program.GetMapping().Cells()) {
        if (!openSample()) return false;
        VlpSamp& sample = program.GetSample(key, velocity);
        if (!sample.Load(riff)) return false;
        // The next take overwrites the file of an unrecorded cell, so a project file must not choose it.
        if (!sample.IsRecorded()) sample.SetPath({});
        FollowMovedFolder(sample, program.GetProject().SampleDir());
    }
    return !openSample();
}

}  // namespace

void VlpProg::Save(CExpRiff& riff) const {
    AddChunk(riff, "vers", kProgramVersion);
    AddTextChunk(riff, "name", name_);
    AddChunk(riff, "midx", Spare{1});
    SaveMidi(riff, *this);
    AddChunk(riff, "aenv", attack_, release_);
    AddChunk(riff, "parm", static_cast<float>(parameters_[0]), static_cast<float>(parameters_[1]), playerCrossFade_,
             Spare{10});
    SaveSamples(riff, *this);
}

bool VlpProg::Load(CImpRiff& riff) {
    playerCrossFade_ = kCrossFadeWithoutParameters;
    bool samplesMatch = SampleCount() == 0;
    const bool intact = ReadChildren(riff, [&] {
        GetTextChunk(riff, "name", name_, kMaxNameLength);
        GetChunk(riff, "aenv", attack_, release_);
        if (riff.ChunkCmp("mi16")) LoadMidi(riff, *this);
        if (riff.ChunkCmp("parm")) {
            for (std::int32_t& parameter : parameters_) {
                float stored = riff.GetFloat();
                Limit(stored, -kMaxParameter, kMaxParameter);
                parameter = static_cast<std::int32_t>(stored);
            }
            playerCrossFade_ = kCrossFadeWithParameters;
        }
        if (riff.ChunkCmp("LIST", "SAMP")) samplesMatch = LoadSamples(riff, *this);
    });
    Limit(attack_, 0, kMaxEnvelopeMilliseconds);
    Limit(release_, 0, kMaxEnvelopeMilliseconds);
    return intact && samplesMatch;
}

}  // namespace vorlane
