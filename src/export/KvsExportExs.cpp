/*
 * Turns each program of a bank into a big-endian run of fixed-size records: header, zones, groups,
 * samples, parameters. Records refer to one another by position, so regrouping and sample
 * numbering come before the first byte is written. Zone and sample records also describe whatever
 * voice the audio source holds, so SaveVoice has to load that voice just before AddZone or
 * AddSample. ReferenceTo rebuilds parts of a sample record with the same helpers, which lets a
 * re-export recognise the files it may replace.
 */
#include "export/KvsExportExs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "export/Fields.h"
#include "export/GroupTrigger.h"
#include "util/NoteName.h"
#include "util/Text.h"
#include "util/Units.h"

namespace vorlane {

// `bodySize` leaves out the head that BeginRecord writes, 4 + 12 + 4 + 64 = 84 bytes; the caller
// must then add exactly `bodySize` bytes, as nothing checks the sum.
struct KvsExportExs::RecordKind {
    int code;
    int bodySize;
};

namespace {

using Switch = GroupTrigger::Switch;

constexpr int kNameSize = 64;
constexpr int kSampleNameLength = 60;  // with its extension, it fills the name of a record
constexpr int kFolderSize = 256;
constexpr std::string_view kRecordMark = "SOBT";
/// In a sample record, from the start of its name to the start of its folder.
constexpr std::size_t kNameToFolder = kRecordMark.size() + kNameSize + 80;
constexpr int kParameterCount = 100;

enum ZoneFlag { kFixedPitch = 2, kUsesVelocityRange = 8 };
enum TriggerMode { kAlways = 0, kOnKey = 1, kOnController = 3 };

// Rounds toward zero: a level of 0.5 is -6.02 dB and gives -6, while 10 is 20 dB and is cut to 12.
// The threshold also keeps zero and negative levels away from the logarithm.
int Decibels(float level) {
    constexpr float kInaudible = 0.0001f;
    constexpr int kSilence = -96;
    constexpr int kLoudest = 12;
    return level > kInaudible ? std::min(static_cast<int>(20 * std::log10(level)), kLoudest) : kSilence;
}

TriggerMode ModeOf(Switch kind) {
    if (kind == Switch::kNone) return kAlways;
    return kind == Switch::kKey ? kOnKey : kOnController;
}

// A group's own name wins and gets no suffix. Otherwise the trigger replaces the numbered name:
// controller 64 over 0..63 on release gives "CC64 0-63 - release".
std::string GroupName(const KvsProg& group, const GroupTrigger& trigger) {
    if (!group.GetName().empty()) return group.GetName();
    std::string name = Format("Group #%d", group.GetPosition() + 1);
    if (trigger.kind == Switch::kKey) name = "Key " + NoteName(trigger.low);
    if (trigger.kind == Switch::kController) name = Format("CC%d %d-%d", trigger.controller, trigger.low, trigger.high);
    return trigger.onRelease ? name + " - release" : name;
}

/// The mark and the name with which every record begins.
std::string RecordName(std::string_view name) {
    return std::string(kRecordMark) + CExpRiff::StringField(name, kNameSize);
}

/// The sample folder, as a sample record names it.
std::string ClassicFolder(const SampleFile& file) {
    return ExportDir(std::filesystem::path(file.path).parent_path().string()).GetPathClassic();
}

}  // namespace

// The nudge offsets the truncation: 0.29f times 100 is just under 29, becomes about 29.1 and ends
// as 29. Clamping before the cast keeps a huge product from overflowing the int.
int KvsExportExs::F2v(float value, float scale, int low, int high) {
    const double nudged = static_cast<double>(value) * scale + (value < 0 ? -0.1 : 0.1);
    return static_cast<int>(std::clamp<double>(nudged, low, high));
}

bool KvsExportExs::OnConvert(KvsBank& bank) {
    return ConvertPrograms(bank, [this](KvsProg& program) { return SaveProgram(program); });
}

bool KvsExportExs::SaveProgram(KvsProg& program) {
    // Comes first because the numbering, the header's counts and the parent positions in the zone
    // records must all describe the same tree.
    GroupByTrigger(program);
    const std::vector<KvsVoice*> voices = NumberSamples(program);

    return WriteFile(riff_, "exs", std::endian::big, [&] {
        AddHeader(program, std::ssize(voices));
        int number = 0;
        for (const KvsProg& zone : program.Zones()) {
            // Zones that share a sample still load their voices one by one, since AddZone reads
            // start, end and loop from the source.
            if (!SaveVoice(*zone.GetVoice(), voices.size())) return false;
            AddZone(zone, number++, program.GetTuno());
        }
        for (const KvsProg& group : program.Children()) AddGroup(group);
        for (KvsVoice* voice : voices) {
            // The source still holds the last zone's voice, so each voice is loaded again. Sample
            // records all carry number 0; their order, that of `voices`, is what matches them to
            // the indices in the zone records.
            const SampleFile* file = SaveVoice(*voice, voices.size());
            if (!file || !AddSample(*voice, *file)) return false;
        }
        AddParameters(program);
        return true;
    });
}

/// Loads the voice, and writes its file if that has not been done.
const SampleFile* KvsExportExs::SaveVoice(KvsVoice& voice, std::size_t sampleCount) {
    if (!voice.IsSaved() && !CanReuse(voice)) {
        // Reported before the work, so with four samples the last one shows 0.75.
        KvsProgress(voice.GetSample()->GetIndex(), sampleCount,
                    voice.SampleName(KvsVoice::kAllChannels, kSampleNameLength));
    }
    return ReuseOrSaveSample(voice, kSampleNameLength);
}

void KvsExportExs::BeginRecord(const RecordKind& kind, std::string_view name, int number) {
    AddBytes(riff_, {0, 1, 0, kind.code});
    AddLongs(riff_, {kind.bodySize, number, 0});
    riff_.Print(RecordName(name));
}

void KvsExportExs::AddHeader(const KvsProg& program, std::int64_t sampleCount) {
    BeginRecord({.code = 0, .bodySize = 40}, program.GetName());
    AddLongs(riff_, {0, program.ZoneCount(), program.ChildCount(), sampleCount, 1, 0, 0, 0, 0, 0});
}

void KvsExportExs::AddZone(const KvsProg& zone, int number, int programTune) {
    const KvsVoice& voice = *zone.GetVoice();
    const KvsAudio& audio = Audio();
    const KvsRange keys = zone.GetKeyRange();
    const KvsRange velocities = zone.GetVelRange();
    // The program's own tuning goes into the parameters, so it is taken off here: 270 cents in a
    // program at 100 leaves 170, stored as 2 semitones and -30 cents.
    const int tune = zone.GetTuno() - programTune;
    const int flags = kUsesVelocityRange | (zone.PitchTracking() == 0 ? kFixedPitch : 0);
    const int pan = static_cast<int>(zone.GetPano() * 100);

    const std::string name = Format("Zone #%d  ", number + 1) + NoteName(keys.low) + ':' + NoteName(keys.high);
    BeginRecord({.code = 1, .bodySize = 104}, name, number);
    AddBytes(riff_, {flags, voice.RootKey(), FineTuno(tune), pan, Decibels(zone.VcaLevel()), 0});
    AddBytes(riff_, {keys.low, keys.high, 0, std::max(velocities.low, kLowestVelocity), velocities.high, 0});
    // The source's ends are inclusive and the record's are one past: a loop over frames 100..199
    // is stored as 100 and 200.
    AddLongs(riff_, {audio.SampleStart(), audio.SampleEnd() + 1, audio.LoopStart(), audio.LoopEnd() + 1, 0});
    AddBytes(riff_, {0, audio.IsLooped()});
    riff_.AddDummy(46);
    AddBytes(riff_, {SemiTuno(tune), 0});
    riff_.AddDummy(6);
    // The position counts among the program's children, the order in which SaveProgram writes the
    // group records.
    AddLongs(riff_, {zone.GetParent()->GetPosition(), voice.GetSample()->GetIndex(), 0, 0});
}

void KvsExportExs::AddGroup(const KvsProg& group) {
    const GroupTrigger trigger(group);
    const int releaseDecay = trigger.onRelease ? 300 : 0;

    BeginRecord({.code = 2, .bodySize = 92}, GroupName(group, trigger));
    AddBytes(riff_, {0, 0, 0, 0, 1, 0, 127, 0});
    AddLongs(riff_, {255, 2, releaseDecay, 0, 88, 0});
    AddShorts(riff_, {0, 100});
    riff_.AddDummy(36);
    AddBytes(riff_, {0, trigger.onRelease, 0, trigger.low});
    AddLongs(riff_, {0, -1});
    AddBytes(riff_, {ModeOf(trigger.kind), trigger.controller, trigger.low, trigger.high});
    AddBytes(riff_, {0, 127, 0, 0});
}

// Exported names fit, with at most 60 bytes plus ".wav". A reused file keeps its own name, so a
// longer one can refuse the whole program.
bool KvsExportExs::AddSample(const KvsVoice& voice, const SampleFile& file) {
    const KvsSamp& sample = *voice.GetSample();
    const KvsAudio& audio = Audio();
    const std::string folder = ClassicFolder(file);
    // Cut short, either of them would name another file.
    if (!CheckLimit(std::ssize(file.fileName), kNameSize, "bytes for the name " + file.fileName) ||
        !CheckLimit(std::ssize(folder), kFolderSize - 1, "bytes for the path of the sample folder")) {
        return false;
    }

    BeginRecord({.code = 3, .bodySize = 336}, file.fileName);
    AddLongs(riff_, {sample.DataOffset(), audio.SampleSize(), audio.SampleRate(), audio.BitDepth()});
    AddLongs(riff_, {audio.ChannelCount(), audio.ChannelCount(), 0});
    // An AIFF sample that is not reused has been rewritten as WAV, so its source format counts
    // only together with CanReuse.
    riff_.Print(CanReuse(voice) && sample.GetFormat() == KvsFormat::kAiff ? "AIFF" : "WAVE");
    AddLongs(riff_, {file.size});
    // The fields between name and folder take 16 + 12 + 4 + 4 + 44 = 80 bytes, the 80 in
    // kNameToFolder. Change both together, or ReferenceTo no longer matches these records.
    riff_.AddDummy(44);
    riff_.Print(CExpRiff::StringField(folder, kFolderSize));
    return true;
}

/// The name and the folder of the file's sample record.
SampleReference KvsExportExs::ReferenceTo(const SampleFile& file) const {
    return {{{.bytes = RecordName(file.fileName)},
             {.offset = kNameToFolder, .bytes = CExpRiff::StringField(ClassicFolder(file), kFolderSize)}}};
}

void KvsExportExs::AddParameters(const KvsProg& program) {
    struct Parameter {
        int id = 0;
        int value = 0;
    };
    const int tune = program.GetTuno();
    const int softestLevel = -27;  // in half decibels: a fifth of the full level
    // The entries not listed stay at id 0 and value 0 but are written too, filling the body: 4 +
    // 100 + 200 = 304 bytes.
    const std::array<Parameter, kParameterCount> parameters{{
        {65, 0},
        {66, 0},
        {7, 0},
        {8, 0},
        {3, program.PitchBendUp()},
        {4, program.PitchBendUp()},
        {10, 0},
        {5, 64},
        {20, 0},
        {51, 0},
        {50, 0},
        {45, program.GetTranspose()},
        {14, SemiTuno(tune)},
        {15, FineTuno(tune)},
        {72, 0},
        {73, 0},
        {90, softestLevel},
        {89, 0},
        {82, 0},
        {83, 0},
        {84, 0},
        {81, 127},
        {85, 50},
    }};

    BeginRecord({.code = 4, .bodySize = 304}, "Default Param");
    riff_.AddLong(kParameterCount);
    for (const Parameter& parameter : parameters) AddBytes(riff_, {parameter.id});
    for (const Parameter& parameter : parameters) AddShorts(riff_, {parameter.value});
}

}  // namespace vorlane
