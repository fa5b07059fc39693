#include "export/KvsExportSxt.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "export/Fields.h"
#include "export/UnityNote.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr int kBits = 16;
/// With ".wav", the 31 characters that the sampler allows a file name.
constexpr int kSampleNameLength = 27;
constexpr int kVersionMark = 188;
constexpr int kLowestFine = -50;

// Settings that the model has no say in, in the sampler's units.
constexpr int kSlowestLfo = -9700;
constexpr int kNoDelay = -10500;
constexpr int kShortestTime = -14400;
constexpr int kCutoff = 4334;  // 100 Hz
constexpr int kUnityGain = 0;

float LimitTo(float value, float low, float high) {
    return low < high ? std::clamp(value, low, high) : value;
}

int EnvelopeTime(const KvsProg& zone, KvsSegmentType type) {
    const KvsEnv* env = zone.GetEnvAmp();
    return env ? static_cast<int>(env->WithDestination(KvsEnvUnit::kTimeCents).SegmentRateByType(type)) : kShortestTime;
}

/// A 32-bit field as the file holds it, big-endian.
std::string LongField(std::int64_t value) {
    std::string field;
    for (int shift = 24; shift >= 0; shift -= 8) field += static_cast<char>((value >> shift) & 0xFF);
    return field;
}

/// A text after its length.
std::string TextField(std::string_view text) {
    return LongField(std::ssize(text)) + std::string(text);
}

/// The number of levels and the name of each.
std::string PathNamesField(const std::vector<std::string>& path) {
    std::string field = LongField(std::ssize(path));
    for (const std::string& name : path) field += TextField(name);
    return field;
}

/// The file's path from the volume down, in levels.
std::vector<std::string> AbsolutePath(const SampleFile& file) {
    std::vector<std::string> absolute = ExportDir(std::filesystem::path(file.path).parent_path().string()).Levels();
    absolute.emplace(absolute.begin(), ExportDir::kVolumeName);
    absolute.push_back(file.fileName);
    return absolute;
}

}  // namespace

float KvsExportSxt::TAbsoluteCent(float hertz, float low, float high) {
    return hertz > 0 ? LimitTo(1200 * std::log2(hertz / 440) + 6900, low, high) : low;
}

float KvsExportSxt::TAbsoluteTimecent(float seconds, float low, float high) {
    return seconds > 0 ? LimitTo(1200 * std::log2(seconds / 4), low, high) : low;
}

float KvsExportSxt::TGainUnit(float gain, float low, float high) {
    return gain > 0 ? LimitTo(1440 * std::cbrt(gain) - 1440, low, high) : low;
}

bool KvsExportSxt::OnConvert(KvsBank& bank) {
    riff_.ForceEvenSize();
    return ConvertPrograms(bank, [this](KvsProg& program) { return SaveProgram(program); });
}

bool KvsExportSxt::SaveProgram(KvsProg& program) {
    return WriteFile(riff_, "sxt", std::endian::big, [&] {
        const auto form = riff_.Chunk("FORM", "PTCH");
        if (!AddReferences(NumberSamples(program))) return false;
        AddDescription(program);
        return AddBody(program);
    });
}

bool KvsExportSxt::AddReferences(const std::vector<KvsVoice*>& voices) {
    const auto list = riff_.Chunk("CAT ", "REFS");
    for (std::size_t done = 0; KvsVoice * voice : voices) {
        KvsProgress(++done, voices.size(), voice->SampleName(KvsVoice::kAllChannels, kSampleNameLength));
        const SampleFile* file = SaveSample(*voice, kSampleNameLength, kBits);
        if (!file) return false;
        AddReference(*file);
    }
    return true;
}

void KvsExportSxt::AddReference(const SampleFile& file) {
    const std::filesystem::path reference(file.reference);

    const auto chunk = riff_.Chunk("REFE");
    AddVersion(1, 1, 0);
    AddRelativePath(reference.is_relative() ? Path(reference.begin(), reference.end()) : Path());
    AddDatabasePath();
    AddAbsolutePath(AbsolutePath(file));
    AddText(file.fileName);
    AddLongs(riff_, {0, 0});
    AddBytes(riff_, {13});
    AddLongs(riff_, {0});
}

void KvsExportSxt::AddDescription(const KvsProg& program) {
    {
        const auto chunk = riff_.Chunk("DESC");
        AddVersion(1, 3, 0);
        AddBytes(riff_, {18});
        AddText(program.GetName());
        AddText("NNXT Digital Sampler");
    }
    const auto chunk = riff_.Chunk("PARM");
    AddVersion(1, 0, 0);
    // Nine pairs of a front-panel control and its value.
    AddBytes(riff_, {9, 5, 0, 6, 1, 7, 0, 8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 100, 0});
}

bool KvsExportSxt::AddBody(const KvsProg& program) {
    const auto chunk = riff_.Chunk("BODY");
    AddVersion(1, 0, 0);

    AddVersion(2, 0, 0);  // one group, for all zones
    AddLongs(riff_, {1});
    AddBytes(riff_, {16, 47, 0});
    AddLongs(riff_, {-536});

    AddVersion(2, 2, 0);
    AddLongs(riff_, {program.ZoneCount()});
    for (const KvsProg& zone : program.Zones()) {
        if (!AddZone(zone)) return false;
    }
    for (const KvsProg& zone : program.Zones()) AddZoneSample(*zone.GetVoice());

    for (int unusedPath = 0; unusedPath < 2; ++unusedPath) {
        AddVersion(1, 0, 0);
        AddDatabasePath();
        AddAbsolutePath({});
    }
    return true;
}

bool KvsExportSxt::AddZone(const KvsProg& zone) {
    const KvsVoice& voice = *zone.GetVoice();
    const KvsAudio* audio = LoadVoice(voice);
    if (!audio) return false;
    const KvsRange keys = zone.GetKeyRange();
    const KvsRange velocities = zone.GetVelRange();
    const UnityNote note(voice.RootKey(), voice.GetTuno(), kLowestFine);

    AddLongs(riff_, {0});  // its group
    AddBytes(riff_, {keys.low, keys.high, std::max(velocities.low, kLowestVelocity), velocities.high, note.key});
    AddShorts(riff_, {note.fine});
    AddLongs(riff_, {audio->SampleStart(), audio->SampleEnd(), audio->LoopStart(), audio->LoopEnd()});
    AddLongs(riff_, {audio->SampleSize()});
    AddBytes(riff_, {audio->IsLooped(), 0, 0, 128, 0});
    AddZoneModulation();
    AddZonePitchAndFilter(zone);
    AddZoneAmplitude(zone);
    return true;
}

/// The routing of wheel and velocity, the two LFOs and the modulation envelope, all at rest.
void KvsExportSxt::AddZoneModulation() {
    RepeatLong(riff_, 8, 0);
    AddLongs(riff_, {800, 0, 0});
    AddBytes(riff_, {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0});

    AddLongs(riff_, {kSlowestLfo});
    AddBytes(riff_, {10});
    AddLongs(riff_, {kNoDelay});
    AddBytes(riff_, {0, 101});
    AddLongs(riff_, {0, 0, 0});
    AddBytes(riff_, {89});

    AddLongs(riff_, {kSlowestLfo, kNoDelay});
    AddBytes(riff_, {0});
    AddLongs(riff_, {0, 0, kNoDelay});
    AddBytes(riff_, {1});
    AddLongs(riff_, {-13159});
    AddBytes(riff_, {0});
    AddLongs(riff_, {kShortestTime});
    AddBytes(riff_, {0});
    AddLongs(riff_, {-1200, 0, -1200, 0, 0, 0});
}

void KvsExportSxt::AddZonePitchAndFilter(const KvsProg& zone) {
    const int tune = zone.GetTuno();
    AddBytes(riff_, {zone.PitchBendUp(), OctvTuno(tune)});
    AddShorts(riff_, {SemiTuno(tune) % kSemitonesPerOctave, FineTuno(tune)});
    AddLongs(riff_, {100});  // cents to a key

    AddBytes(riff_, {0});  // the filter is off
    AddLongs(riff_, {kCutoff, 0});
    AddBytes(riff_, {61});
    AddLongs(riff_, {0});
}

void KvsExportSxt::AddZoneAmplitude(const KvsProg& zone) {
    AddLongs(riff_, {kNoDelay});
    AddBytes(riff_, {1});
    AddLongs(riff_, {EnvelopeTime(zone, KvsSegmentType::kAttack)});
    AddBytes(riff_, {0});
    AddLongs(riff_, {kShortestTime});  // hold
    AddBytes(riff_, {1});
    AddLongs(riff_, {EnvelopeTime(zone, KvsSegmentType::kDecay), kUnityGain});
    AddLongs(riff_, {EnvelopeTime(zone, KvsSegmentType::kRelease), 0, kUnityGain});
    AddLongs(riff_, {static_cast<int>(zone.GetPano() * 1000)});
    AddBytes(riff_, {87});
    AddLongs(riff_, {0});
}

void KvsExportSxt::AddZoneSample(const KvsVoice& voice) {
    AddBytes(riff_, {1});
    AddVersion(4, 0, 0);
    AddBytes(riff_, {1});
    AddLongs(riff_, {voice.GetSample()->GetIndex()});
}

void KvsExportSxt::AddVersion(int major, int minor, int revision) {
    AddBytes(riff_, {kVersionMark, major, minor, revision, 0});
}

/// The absolute path of the file's reference, which the levels from the volume down make exact.
SampleReference KvsExportSxt::ReferenceTo(const SampleFile& file) const {
    return {{{.bytes = PathNamesField(AbsolutePath(file))}}};
}

void KvsExportSxt::AddText(std::string_view text) {
    riff_.Print(TextField(text));
}

void KvsExportSxt::AddRelativePath(const Path& path) {
    AddVersion(1, 1, 0);
    AddBytes(riff_, {!path.empty()});
    if (path.empty()) return;
    AddLongs(riff_, {0});  // levels up
    AddPathNames(path);
}

void KvsExportSxt::AddAbsolutePath(const Path& path) {
    AddVersion(1, 4, 0);
    AddBytes(riff_, {!path.empty()});
    if (path.empty()) return;
    AddLongs(riff_, {0});
    AddBytes(riff_, {15});
    AddPathNames(path);
}

/// Samples are never in a sound library.
void KvsExportSxt::AddDatabasePath() {
    AddVersion(1, 2, 0);
    AddBytes(riff_, {0});
}

void KvsExportSxt::AddPathNames(const Path& path) {
    riff_.Print(PathNamesField(path));
}

}  // namespace vorlane
