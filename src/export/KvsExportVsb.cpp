#include "export/KvsExportVsb.h"

#include <algorithm>

#include "export/Fields.h"
#include "util/Text.h"
#include "util/Units.h"

// Most records, and the blocks inside them, begin with their own size in bytes.

namespace vorlane {
namespace {

constexpr int kBits = 16;
constexpr int kProgramSlots = 8192;
constexpr int kProgramsPerBank = 128;
constexpr int kNameLength = 64;
/// The four zero words after a sample record's loop, before its root key and path.
constexpr std::size_t kLoopTailZeros = 16;
constexpr int kSampleNameLength = 63;
constexpr int kMaxPathLength = 255;

constexpr int kSampleRecordBytes = 136;
constexpr int kProgramHeaderBytes = 1069;
constexpr int kSplitBytes = 2258;
constexpr int kControllerBytes = 983;
constexpr int kUsed = 1;

}  // namespace

bool KvsExportVsb::OnConvert(KvsBank& bank) {
    if (!CheckLimit(bank.ProgramCount(), kProgramSlots, "programs")) return false;
    return WriteFile(riff_, "vsb", std::endian::little, [&] {
        AddMark();
        AddBytes(riff_, {0});
        if (!AddSamples(NumberSamples(bank))) return false;
        RepeatLong(riff_, 5, 0);
        if (!AddProgramSlots(bank)) return false;
        AddSettings();
        return true;
    });
}

void KvsExportVsb::AddMark() {
    AddCString(riff_, "VSB01");
    AddBytes(riff_, {16, 0});
}

bool KvsExportVsb::AddSamples(const std::vector<KvsVoice*>& voices) {
    AddLongs(riff_, {std::ssize(voices)});
    for (KvsVoice* voice : voices) {
        const SampleFile* file = SaveSample(*voice, kSampleNameLength, kBits);
        if (!file || !CheckLimit(std::ssize(file->reference), kMaxPathLength, "bytes for a sample's path"))
            return false;
        KvsProgress(voice->GetSample()->GetIndex() + 1, voices.size(), file->name);
        AddSampleRecord(*voice, *file);
    }
    return true;
}

/// The path after its length byte, and the zero words of the record that stand before its root key: a longer path
/// that ends in this one does not count, even where the byte before that end happens to be its length.
SampleReference KvsExportVsb::ReferenceTo(const SampleFile& file) const {
    constexpr auto kBeforeRootKey = static_cast<std::ptrdiff_t>(kLoopTailZeros + 1);
    return {{{.bytes = CExpRiff::PString(file.reference)},
             {.offset = -kBeforeRootKey, .bytes = std::string(kLoopTailZeros, '\0')}}};
}

void KvsExportVsb::AddSampleRecord(const KvsVoice& voice, const SampleFile& file) {
    const KvsAudio& audio = Audio();
    AddLongs(riff_, {kSampleRecordBytes});
    AddBytes(riff_, {0});
    AddLongs(riff_, {1, audio.SampleRate(), audio.SampleSize(), 0});
    riff_.AddPString(file.name, kNameLength);
    AddLongs(riff_, {0, 0, 0, kBits / 8, audio.ChannelCount(), 1});
    AddBytes(riff_, {1});
    AddLongs(riff_, {audio.LoopStart(), audio.LoopEnd()});
    riff_.AddDummy(kLoopTailZeros);
    AddBytes(riff_, {voice.RootKey()});
    riff_.AddPString(file.reference);
}

bool KvsExportVsb::AddProgramSlots(const KvsBank& bank) {
    for (int slot = 0; slot < bank.ProgramCount(); ++slot) {
        if (!AddProgram(*bank.GetProgram(slot), slot / kProgramsPerBank + 1, slot % kProgramsPerBank + 1)) return false;
    }
    RepeatLong(riff_, kProgramSlots - bank.ProgramCount(), 0);
    return true;
}

bool KvsExportVsb::AddProgram(const KvsProg& program, int bank, int number) {
    const std::string name = program.GetName(kNameLength);
    AddLongs(riff_, {kUsed, kProgramHeaderBytes, bank, number});
    AddBytes(riff_, {static_cast<int>(name.size())});
    riff_.AddString(name, kNameLength);
    AddLongs(riff_, {9});
    AddBytes(riff_, {4});
    AddLongs(riff_, {0});
    AddControllers();
    AddLongs(riff_, {std::int64_t{program.ZoneCount()} * kSplitBytes});

    for (int split = 0; const KvsProg& zone : program.Zones()) {
        if (!AddSplit(zone, split++)) return false;
    }
    AddLongs(riff_, {0});  // no further split
    return true;
}

bool KvsExportVsb::AddSplit(const KvsProg& zone, int number) {
    if (!LoadVoice(*zone.GetVoice())) return false;
    AddLongs(riff_, {kUsed, kSplitBytes - 4});
    riff_.AddPString(Format("Split%d", number), kNameLength);
    AddSplitMix(zone);
    AddSplitEnvelope(zone);
    AddSplitRanges(zone);
    AddSplitDefaults(zone.GetVoice()->GetSample()->GetIndex());
    AddControllers();
    return true;
}

void KvsExportVsb::AddSplitMix(const KvsProg& zone) {
    const int tune = zone.GetTuno() + zone.GetVoice()->GetTuno();
    const float pan = zone.GetPano();
    AddLongs(riff_, {31, FineTuno(tune)});
    AddFloats(riff_, {std::min(1 - pan, 1.0f), std::min(1 + pan, 1.0f), 1});  // left, right, both
    AddBytes(riff_, {0});
    AddLongs(riff_, {SemiTuno(tune), 0});
    AddShorts(riff_, {0});
}

void KvsExportVsb::AddSplitEnvelope(const KvsProg& zone) {
    using enum KvsSegmentType;
    constexpr int kFullLevel = 128;
    const KvsEnv* source = zone.GetEnvAmp();
    const KvsEnv env = source ? source->WithDestination(KvsEnvUnit::kVSampler) : KvsEnv();
    const auto level = [&](KvsSegmentType type) {
        return source ? static_cast<int>(env.SegmentLevelByType(type)) : kFullLevel;
    };
    const auto time = [&](KvsSegmentType type) { return static_cast<int>(env.SegmentRateByType(type)); };
    // Times are stored as up to 63 steps of ten, times a scale that they share.
    const int scale = std::max({time(kAttack), time(kDecay), time(kRelease), 0}) / 630 + 1;
    const auto steps = [&](KvsSegmentType type) { return time(type) / scale / 10; };

    AddLongs(riff_, {61});
    AddLongs(riff_, {level(kAttack), steps(kAttack), level(kDecay), 0, level(kDecay), steps(kDecay)});
    AddLongs(riff_, {level(kRelease), steps(kRelease), 0, scale});
    AddBytes(riff_, {0, 1, 1, 1, 1});
    const int sustain = source ? static_cast<int>(env.SegmentLevel(env.GetSustainIndex())) : kFullLevel;
    AddLongs(riff_, {sustain, 0, 4});
}

void KvsExportVsb::AddSplitRanges(const KvsProg& zone) {
    const KvsRange keys = zone.GetKeyRange();
    const KvsRange velocities = zone.GetVelRange();
    AddLongs(riff_,
             {20, keys.low, keys.high, zone.GetVoice()->RootKey(), static_cast<int>(zone.PitchTracking() * 100)});

    AddLongs(riff_, {33});
    AddBytes(riff_, {Audio().IsLooped()});
    AddLongs(riff_, {Audio().LoopStart(), Audio().LoopEnd(), 0, 0, 0, 0, 0});

    AddLongs(riff_, {145, 80, 0, velocities.low, velocities.high, 11});
    RepeatLong(riff_, 30, 0);
    AddBytes(riff_, {1});
}

/// The blocks that the model has no say in, and the sample's number in their midst.
void KvsExportVsb::AddSplitDefaults(int sampleNumber) {
    for (const int bytes : {65, 57, 20}) {
        AddLongs(riff_, {bytes});
        riff_.AddDummy(bytes - 4);
    }
    AddLongs(riff_, {442, -1, -1, -1, -1});
    riff_.AddDummy(422);

    AddLongs(riff_, {sampleNumber, 60});
    AddBytes(riff_, {0, 129, 127});
    AddShorts(riff_, {0xC800});
    AddBytes(riff_, {0, 0, 0, 0, 0, 1, 1});
    AddLongs(riff_, {0, 0, 0, 100, 100, 100, 100, 0, 0, 0, 0});

    for (int envelope = 0; envelope < 2; ++envelope) {
        AddLongs(riff_, {132, 100, 0, 0, 0, 0, 0, 0});
        AddLongs(riff_, {128, 32, 128, 32, 128, 63, 0, 1, 0, 0, 128, 32, 4});
        RepeatLong(riff_, 6, 100);
        RepeatLong(riff_, 6, 0);
    }
}

void KvsExportVsb::AddControllers() {
    constexpr int kControllers = 11;
    AddLongs(riff_, {kControllerBytes});
    for (int curve = 0; curve < kControllers; ++curve) AddLongs(riff_, {0, 12, 24, 36, 48, 60, 72, 84, 96, 108, 120});
    RepeatLong(riff_, kControllers * kControllers, 0);
    riff_.AddDummy(kControllers);
}

/// The sampler's own settings, as in a new bank.
void KvsExportVsb::AddSettings() {
    riff_.AddDummy(64);
    AddLongs(riff_, {590});
    RepeatLong(riff_, 2 * 33, -1);
    AddBytes(riff_, {1, 1, 1, 0, 1, 1, 1});
    AddLongs(riff_, {0});
    AddFloats(riff_, {0.625f, 1, 1});
    AddBytes(riff_, {0, 1, 1, 1});
    for (int value = 0; value < kMidiValues; ++value) AddBytes(riff_, {value});
    AddLongs(riff_, {0});
    for (int value = 0; value < kMidiValues; ++value) AddBytes(riff_, {64});
    riff_.AddDummy(1 + 33);
    AddBytes(riff_, {1, 2});

    AddLongs(riff_, {1744});
    AddMark();
    AddLongs(riff_, {1, 1});
    for (int record = 0; record < 6 * 16; ++record) {
        AddLongs(riff_, {16, 120, 0, 0});
        AddShorts(riff_, {0});
    }
}

}  // namespace vorlane
