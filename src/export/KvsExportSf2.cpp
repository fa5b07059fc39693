/*
 * Writes a whole bank as one SoundFont 2 file, with programs as presets that each use one
 * instrument. PlanSamples first works out where the audio of each channel will lie, fills
 * `headers_` and numbers the samples; nothing is written if that fails. The audio is then written
 * in the same order and with the same gaps, followed by the preset, instrument and sample lists.
 * Those lists refer to each other by index alone, so the order of the loops and the number of
 * generators in a zone have to stay in step across the methods.
 */
#include "export/KvsExportSf2.h"

#include <cmath>
#include <limits>

#include "export/Fields.h"
#include "util/Units.h"

namespace vorlane {
namespace {

// The numbers are those of the SoundFont format and go into the file as they stand.
enum class Generator {
    kNone = 0,
    kFilterCutoff = 8,
    kPan = 17,
    kModLfoFrequency = 22,
    kVolumeAttack = 34,
    kVolumeDecay = 36,
    kVolumeSustain = 37,
    kVolumeRelease = 38,
    kInstrument = 41,
    kKeyRange = 43,
    kVelocityRange = 44,
    kAttenuation = 48,
    kCoarseTune = 51,
    kFineTune = 52,
    kSampleId = 53,
    kSampleModes = 54,
    kScaleTuning = 56,
};

constexpr int kBits = 16;
// Converts positions, which count sample points, to bytes: 16 bits make 2 bytes.
constexpr int kPointBytes = kBits / 8;
/// The silence after each sample, which a player's interpolation reads into.
constexpr int kGuardPoints = 46;
// The size of a name field in the file's records, where names are stored at fixed length.
constexpr int kNameLength = 20;
constexpr int kProgressNameLength = 24;
// Must equal the number of generators that AddPresets writes for a program, since AddBags computes
// the indexes from it.
constexpr int kPresetGenerators = 4;
// Must equal the number of generators that AddZoneGenerators writes. One more or fewer there would
// shift the start of each later zone.
constexpr int kZoneGenerators = 14;
constexpr int kModulatorBytes = 10;
constexpr int kMaxIndex = std::numeric_limits<std::uint16_t>::max();
constexpr int kNoLink = kMaxIndex;
/// A loop that ends sooner is not played.
constexpr int kFirstLoopEnd = 11;

constexpr int kMiddleC = 60;
constexpr int kFilterOpen = 13508;
// The lowest 16-bit value. Envelope times are powers of two, with 1200 units to the octave, so
// this is a time of practically zero.
constexpr int kInstant = std::numeric_limits<std::int16_t>::min();
// Pan is in tenths of a percent, from -500 at the left to 500 at the right.
constexpr int kFullRight = 500;

void AddGenerator(CExpRiff& riff, Generator generator, int amount) {
    AddShorts(riff, {static_cast<int>(generator), amount});
}

// Packs the range into the two bytes of the amount, low end first, so the record is as long as one
// with a number.
void AddGenerator(CExpRiff& riff, Generator generator, KvsRange range) {
    AddShorts(riff, {static_cast<int>(generator)});
    AddBytes(riff, {range.low, range.high});
}

/// A list that holds only its terminal record.
void AddNoModulators(CExpRiff& riff, std::string_view id) {
    const auto chunk = riff.Chunk(id);
    riff.AddDummy(kModulatorBytes);
}

// Counts a stereo zone twice, because each channel becomes an instrument zone of its own.
// AddInstruments relies on the same count for its indexes.
int ZoneChannelCount(const KvsProg& program) {
    int count = 0;
    for (const KvsProg& zone : program.Zones()) count += zone.GetVoice()->ChannelCount();
    return count;
}

int ZoneChannelCount(const KvsBank& bank) {
    int count = 0;
    for (const KvsProg& program : bank.Programs()) count += ZoneChannelCount(program);
    return count;
}

int Attenuation(float level) {
    constexpr float kSilentLevel = 0.00001f;
    constexpr int kSilence = 100;
    return level > kSilentLevel ? -static_cast<int>(20 * std::log10(level)) : kSilence;
}

// The two channels of a stereo voice go fully left and right, and the zone's own pan is not used.
// A mono zone is scaled: 0.5 becomes 250.
int Pan(const KvsProg& zone, int channel) {
    if (zone.GetVoice()->IsStereo()) return channel == 0 ? -kFullRight : kFullRight;
    return static_cast<int>(zone.GetPano() * kFullRight);
}

}  // namespace

bool KvsExportSf2::OnConvert(KvsBank& bank) {
    // The index of the last generator is the first to outgrow its 16 bits.
    if (!CheckLimit(ZoneChannelCount(bank), kMaxIndex / kZoneGenerators, "zones (a stereo one counts twice)")) {
        return false;
    }
    bankName_ = bank.GetName().empty() ? InstrumentName() : bank.GetName();
    const std::vector<KvsVoice*> voices = NumberSamples(bank);

    // Planning comes before the file is opened, and a failure there skips the writing. It also has
    // to precede AddInstruments, which reads the sample numbers and headers it sets.
    return PlanSamples(voices) && WriteFile(riff_, "sf2", std::endian::little, [&] {
               const auto form = riff_.Chunk("RIFF", "sfbk");
               AddInfo();
               if (!AddSampleData(voices)) return false;
               // Stays open for the three calls below, so their chunks all land in this list.
               const auto list = riff_.Chunk("LIST", "pdta");
               AddPresets(bank);
               AddInstruments(bank);
               AddSampleHeaders();
               return true;
           });
}

/// Lays out the audio, and gives each sample the number of its first header.
bool KvsExportSf2::PlanSamples(const std::vector<KvsVoice*>& voices) {
    // Removes what an earlier conversion may have left.
    headers_.clear();
    std::int64_t points = 0;
    for (const KvsVoice* voice : voices) {
        const KvsAudio* audio = LoadVoice(*voice);
        if (!audio) return false;
        const int first = static_cast<int>(headers_.size());
        // Numbers the samples by header, which replaces the numbers from NumberSamples. A mono
        // voice followed by a stereo one and another mono one start at 0, 1 and 3.
        for (int number = first; KvsSamp & sample : voice->Samples()) sample.SetIndex(number++);

        for (int channel = 0; channel < voice->ChannelCount(); ++channel) {
            const SampleType side = channel == 0 ? SampleType::kLeft : SampleType::kRight;
            // Positions count from the start of the whole audio chunk, not of the sample. One is
            // added to the loop's end because the file stores the point after the last one: a loop
            // over points 10 to 19 is written as 10 and 20. The two halves of a stereo sample link
            // to each other: with `first` 4, channel 0 gets 5 and channel 1 gets 4.
            headers_.push_back({.name = voice->SampleName(channel, kNameLength),
                                .start = points,
                                .end = points + audio->SampleSize(channel),
                                .loopStart = points + audio->LoopStart(channel),
                                .loopEnd = points + audio->LoopEnd(channel) + 1,
                                .looped = audio->IsLooped() && voice->LoopEnd(channel) >= kFirstLoopEnd,
                                .rate = audio->SampleRate(),
                                .rootKey = voice->RootKey(),
                                .link = voice->IsStereo() ? first + 1 - channel : kNoLink,
                                .type = voice->IsStereo() ? side : SampleType::kMono});
            // Leaves room for the silence that AddVoice writes after each channel. A first channel
            // of 1000 points puts the next one at 1046.
            points = headers_.back().end + kGuardPoints;
        }
    }
    // Checked on the planned layout, guard points included, before any audio is written.
    return CheckLimit(points * kPointBytes, kMaxFileBytes, "bytes");
}

void KvsExportSf2::AddInfo() {
    const auto list = riff_.Chunk("LIST", "INFO");
    {
        const auto version = riff_.Chunk("ifil");
        AddShorts(riff_, {2, 0});
    }
    AddTextChunk(riff_, "isng", "EMU8000");
    AddTextChunk(riff_, "INAM", bankName_);
    AddTextChunk(riff_, "ICRD", CurrentTime());
    // Optional texts get a chunk only when they are not empty.
    if (!GetCopyright().empty()) AddTextChunk(riff_, "ICOP", GetCopyright());
    if (!GetEngineer().empty()) AddTextChunk(riff_, "IENG", GetEngineer());
    if (!GetComment().empty()) AddTextChunk(riff_, "ICMT", GetComment());
    if (!GetSoftware().empty()) AddTextChunk(riff_, "ISFT", GetSoftware());
}

// The voices must come in the same order as in PlanSamples, or the positions in the headers would
// point to other audio.
bool KvsExportSf2::AddSampleData(const std::vector<KvsVoice*>& voices) {
    const auto list = riff_.Chunk("LIST", "sdta");
    const auto chunk = riff_.Chunk("smpl");
    for (std::size_t done = 0; KvsVoice * voice : voices) {
        KvsProgress(done++, voices.size(), voice->SampleName(KvsVoice::kAllChannels, kProgressNameLength));
        if (!AddVoice(*voice)) return false;
    }
    return true;
}

bool KvsExportSf2::AddVoice(KvsVoice& voice) {
    // Loaded again, since planning has gone through the other voices in the meantime.
    if (!LoadVoice(voice)) return false;
    for (int channel = 0; channel < voice.ChannelCount(); ++channel) {
        if (!WriteAudio(riff_, channel, kBits)) return false;
        // 46 points of 2 bytes, 92 bytes in all, the gap that PlanSamples has counted.
        riff_.AddDummy(kGuardPoints * kPointBytes);
    }
    // Reached only when all channels have been written.
    voice.SetSaved(true);
    return true;
}

void KvsExportSf2::AddPresets(const KvsBank& bank) {
    const auto addHeader = [this](std::string_view name, int preset, int presetBank, int firstBag) {
        riff_.AddString(name, kNameLength);
        AddShorts(riff_, {preset, presetBank, firstBag});
        AddLongs(riff_, {0, 0, 0});  // library, genre, morphology
    };
    {
        const auto chunk = riff_.Chunk("phdr");
        // A preset has one bag, so its number is also the index of its first bag.
        for (int i = 0; i < bank.ProgramCount(); ++i) addHeader(bank.GetProgram(i)->GetName(), i, 0, i);
        // The terminal record marks where the bags of the last preset end.
        addHeader("EOP", 255, 255, bank.ProgramCount());
    }
    AddBags("pbag", bank.ProgramCount(), kPresetGenerators);
    AddNoModulators(riff_, "pmod");

    const auto chunk = riff_.Chunk("pgen");
    for (int number = 0; const KvsProg& program : bank.Programs()) {
        // Division and remainder both round toward zero, so the two parts have the same sign: 250
        // cents give 2 and 50, -250 give -2 and -50.
        AddGenerator(riff_, Generator::kCoarseTune, program.GetTuno() / kCentsPerSemitone);
        AddGenerator(riff_, Generator::kFineTune, program.GetTuno() % kCentsPerSemitone);
        AddGenerator(riff_, Generator::kModLfoFrequency, 2800);
        // The instrument comes last among the generators of a preset, as the format demands. Its
        // number is the program's place in the bank, the order in which AddInstruments writes.
        AddGenerator(riff_, Generator::kInstrument, number++);
    }
    AddGenerator(riff_, Generator::kNone, 0);
}

void KvsExportSf2::AddInstruments(const KvsBank& bank) {
    int bags = 0;
    {
        const auto chunk = riff_.Chunk("inst");
        for (const KvsProg& program : bank.Programs()) {
            riff_.AddString(program.GetName(), kNameLength);
            // An instrument stores its first bag, and its bags end where those of the next begin.
            // Programs with 3 and 5 zone channels give 0 and 3, and the terminal record gets 8.
            AddShorts(riff_, {bags});
            bags += ZoneChannelCount(program);
        }
        riff_.AddString("EOI", kNameLength);
        AddShorts(riff_, {bags});
    }
    AddBags("ibag", bags, kZoneGenerators);
    AddNoModulators(riff_, "imod");

    const auto chunk = riff_.Chunk("igen");
    // Has to run through programs, zones and channels just as the count above does, so that the
    // bags match their generators.
    for (const KvsProg& program : bank.Programs()) {
        for (const KvsProg& zone : program.Zones()) {
            for (int channel = 0; channel < zone.GetVoice()->ChannelCount(); ++channel)
                AddZoneGenerators(zone, channel);
        }
    }
    AddGenerator(riff_, Generator::kNone, 0);
}

/// Each bag, and a terminal one, holds the index of its first generator and of its first modulator.
void KvsExportSf2::AddBags(std::string_view id, int count, int generatorsEach) {
    const auto chunk = riff_.Chunk(id);
    // Runs to `count` inclusive for the terminal bag. Two bags of 14 generators give 0, 14 and 28.
    // The modulator index stays 0, as the modulator lists are empty.
    for (int bag = 0; bag <= count; ++bag) AddShorts(riff_, {bag * generatorsEach, 0});
}

void KvsExportSf2::AddZoneGenerators(const KvsProg& zone, int channel) {
    const KvsVoice& voice = *zone.GetVoice();
    // The second channel of a stereo voice has the header right after the first.
    const int sampleId = voice.GetSample()->GetIndex() + channel;
    int tune = zone.GetTuno() + voice.GetTuno();
    if (zone.PitchTracking() == 0) tune += (kMiddleC - voice.RootKey()) * kCentsPerSemitone;

    // The format wants the key range first and the velocity range directly after it; the sample at
    // the end of this method must stay last.
    AddGenerator(riff_, Generator::kKeyRange, zone.GetKeyRange());
    AddGenerator(riff_, Generator::kVelocityRange, zone.GetVelRange());
    AddGenerator(riff_, Generator::kSampleModes, headers_[sampleId].looped ? 1 : 0);
    AddGenerator(riff_, Generator::kScaleTuning, kCentsPerSemitone);
    AddGenerator(riff_, Generator::kCoarseTune, tune / kCentsPerSemitone);
    AddGenerator(riff_, Generator::kFilterCutoff, kFilterOpen);
    AddGenerator(riff_, Generator::kFineTune, tune % kCentsPerSemitone);
    AddGenerator(riff_, Generator::kAttenuation, Attenuation(zone.VcaLevel()));
    AddGenerator(riff_, Generator::kVolumeAttack, kInstant);
    AddGenerator(riff_, Generator::kVolumeDecay, kInstant);
    AddGenerator(riff_, Generator::kVolumeSustain, 100);  // 10 dB down
    AddGenerator(riff_, Generator::kVolumeRelease, 0);    // one second
    AddGenerator(riff_, Generator::kPan, Pan(zone, channel));
    AddGenerator(riff_, Generator::kSampleId, sampleId);
}

void KvsExportSf2::AddSampleHeaders() {
    const auto chunk = riff_.Chunk("shdr");
    // The place of a header in this list is the sample number that the instrument zones refer to.
    for (const SampleHeader& header : headers_) {
        riff_.AddString(header.name, kNameLength);
        AddLongs(riff_, {header.start, header.end, header.loopStart, header.loopEnd, header.rate});
        AddBytes(riff_, {header.rootKey, 0});
        AddShorts(riff_, {header.link, static_cast<int>(header.type)});
    }
    riff_.AddString("EOS", kNameLength);
    // Fills the terminal record to the size of the others: 20 bytes of name and 26 more make 46.
    riff_.AddDummy(26);
}

}  // namespace vorlane
