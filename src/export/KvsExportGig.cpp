#include "export/KvsExportGig.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "export/Fields.h"
#include "export/UnityNote.h"
#include "util/Text.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr int kBits = 16;
constexpr int kNameLength = 64;
/// The bytes of a "wave" list besides its audio.
constexpr int kWaveOverhead = 208;
constexpr int kArticulationBytes = 140;
constexpr int kWaveSampleHeaderBytes = 20;
constexpr int kLoopRecordBytes = 16;

constexpr int kNoDim = 0;
constexpr int kChannelDim = 128;
constexpr int kVelocityDim = 130;
constexpr int kNoSample = -1;
constexpr int kLowestFine = -49;

constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kEndless = std::numeric_limits<std::int32_t>::max();
constexpr double kSmallestValue = 0.01;
constexpr double kFixedPointOne = 65536;
/// One cent as a 32-bit fraction of a semitone.
constexpr std::int64_t kCentFraction = 42'949'672;

std::optional<KvsDim> SwitchOf(const KvsProg& zone) {
    for (const KvsDim& dim : zone.Dims()) {
        if (dim.type == KvsDim::kKeySwitch || dim.IsController()) return dim;
    }
    return std::nullopt;
}

/// Whether `value` lies in the range of a dimension or of a velocity layer.
bool Holds(const auto& range, int value) {
    return range.low <= value && value <= range.high;
}

/// The middle of the values that a reader gives to a cell when it gives `share` of 0..127 to each cell in turn; none
/// when the cell's share would begin past them.
std::optional<int> MiddleOfShare(int cell, int share) {
    const int first = cell * share;
    if (first >= kMidiValues) return std::nullopt;
    return (first + std::min(first + share, kMidiValues) - 1) / 2;
}

/// The switch position that one of `cells` stands for, if any. Key switches take a cell each. A reader gives each of a
/// controller's cells 128 / positions values, rounded down, so that the last few values fall into the cell past the
/// last position; each cell plays what the middle of its values selects. The cells past those are reached only by
/// readers that share the values evenly among all the cells, and play what the middle of that share selects.
std::optional<KvsDim> PositionOfCell(const std::vector<KvsDim>& switches, int cell, int cells) {
    if (switches.front().type == KvsDim::kKeySwitch) {
        return cell < std::ssize(switches) ? std::optional(switches[cell]) : std::nullopt;
    }
    std::optional<int> middle = MiddleOfShare(cell, kMidiValues / static_cast<int>(switches.size()));
    if (!middle) middle = MiddleOfShare(cell, kMidiValues / cells);
    const auto found = std::ranges::find_if(switches, [&](KvsDim dim) { return middle && Holds(dim, *middle); });
    return found != switches.end() ? std::optional(*found) : std::nullopt;
}

/// The velocity layer of one of `cells`, or null. In a controller's cell past its last position a reader knows nothing
/// of the layers' own ranges and shares the velocities evenly among the cells, so there each cell plays the layer that
/// holds the middle of its velocities.
const KvsProg* LayerOfCell(const KvsProg& keys, int cell, int cells, bool evenly) {
    if (!evenly || cells == 1) return keys.GetChild(cell);
    const std::optional<int> middle = MiddleOfShare(cell, kMidiValues / cells);
    for (const KvsProg& layer : keys.Children()) {
        if (middle && Holds(layer.GetVelRange(), *middle)) return &layer;
    }
    return nullptr;
}

/// The first zone of a velocity layer that plays in one of the switch's cells, or null.
const KvsProg* ZoneAt(const KvsProg& layer, const std::vector<KvsDim>& switches, int cell, int cells) {
    if (cells == 1) return layer.GetChild();
    const std::optional<KvsDim> position = PositionOfCell(switches, cell, cells);
    for (const KvsProg& zone : layer.Children()) {
        const std::optional<KvsDim> own = SwitchOf(zone);
        if (!own || own == position) return &zone;
    }
    return nullptr;
}

const KvsVoice& FirstVoice(const KvsProg& group) {
    return *group.GetNextZone(nullptr)->GetVoice();
}

int SampleNumber(const KvsVoice& voice) {
    return voice.GetSample()->GetIndex();
}

/// Right is 1 to 63, left is 65 to 127.
int Pan(const KvsProg& zone) {
    if (zone.GetVoice()->IsStereo()) return 0;
    const int pan = static_cast<int>(zone.GetPano() * 63);
    return pan < 0 ? 64 - pan : pan;
}

/// Attack, decay and release.
std::vector<KvsEnv::Stage> EnvelopeOf(const KvsProg& zone) {
    if (const KvsEnv* env = zone.GetEnvAmp()) return env->WithDestination(KvsEnvUnit::kGiga).Convert("ADR");
    return {{.level = 0, .time = 0}, {.level = 1, .time = 0.2f}, {.level = 1, .time = 0.8f}};
}

/// The frames that a reader plays from the loop's start, its last frame included as in the wave's own loop.
std::int32_t LoopLength(const KvsAudio& audio) {
    return audio.LoopEnd() - audio.LoopStart() + 1;
}

struct WaveSample {
    UnityNote note;
    int attenuation = 0;
    bool looped = false;
    std::int32_t loopStart = 0;
    std::int32_t loopLength = 0;
};

void AddWaveSample(CExpRiff& riff, const WaveSample& sample) {
    const auto chunk = riff.Chunk("wsmp");
    riff.AddLong(kWaveSampleHeaderBytes);
    AddShorts(riff, {sample.note.key, sample.note.fine, 0, sample.attenuation});
    AddLongs(riff, {0, sample.looped});                                          // options, loop count
    AddLongs(riff, {kLoopRecordBytes, 0, sample.loopStart, sample.loopLength});  // there even without a loop
}

}  // namespace

std::int32_t KvsExportGig::TimeCent(double seconds) {
    return seconds >= kSmallestValue ? static_cast<std::int32_t>(std::log2(seconds) * 1200 * kFixedPointOne) : kNone;
}

std::int32_t KvsExportGig::RelativeGain(double gain) {
    return gain >= kSmallestValue ? static_cast<std::int32_t>(std::log10(gain) * 200 * kFixedPointOne) : kNone;
}

int KvsExportGig::EnvLevel(float level) {
    return static_cast<int>(std::min(level, 1.0f) * 1000);
}

bool KvsExportGig::OnConvert(KvsBank& bank) {
    std::vector<Instrument> instruments;
    for (KvsProg& program : bank.Programs()) {
        if (!PlanInstrument(program, instruments.emplace_back())) return false;
    }
    return PlanPool(NumberSamples(bank)) && WriteFile(riff_, "gig", std::endian::little, [&] {
               const auto form = riff_.Chunk("RIFF", "DLS ");
               AddFileHeader(bank);
               if (!AddInstruments(instruments)) return false;
               AddGroupNames(bank);
               AddPoolTable();
               return AddWavePool(bank);
           });
}

bool KvsExportGig::PlanInstrument(KvsProg& program, Instrument& instrument) {
    program.Flatten();
    std::set<KvsDim> switches;
    for (const KvsProg& zone : program.Zones()) {
        if (const std::optional<KvsDim> dim = SwitchOf(zone)) switches.insert(*dim);
    }
    if (!switches.empty() && (switches.begin()->type != switches.rbegin()->type || switches.begin()->type == kNoDim)) {
        return Refuse("this format switches by keys or by one controller above 0");
    }
    instrument = {.program = &program, .switches = {switches.begin(), switches.end()}};

    program.SplitByKey(true);
    for (KvsProg& keys : program.Children()) {
        keys.SplitByVel(true);
        if (!PlanRegion(instrument.switches, instrument.regions.emplace_back(Region{.keys = &keys}))) return false;
    }
    return true;
}

bool KvsExportGig::PlanRegion(const std::vector<KvsDim>& switches, Region& region) {
    CGigaRegion& grid = region.grid;
    const int channels = FirstVoice(*region.keys).IsStereo() ? 2 : 1;
    const int layers = region.keys->ChildCount();
    const int positions = std::max(static_cast<int>(switches.size()), 1);
    if ((channels > 1 && !grid.AddDim(kChannelDim, channels)) || (layers > 1 && !grid.AddDim(kVelocityDim, layers)) ||
        (positions > 1 && !grid.AddDim(switches.front().type, positions))) {
        return Refuse(
            Format("its channels (%d), velocity layers (%d) and switched programs (%d) do not fit into the %d "
                   "cells that this format has for a key",
                   channels, layers, positions, CGigaRegion::kMaxCells));
    }

    const int switchCells = positions > 1 ? 1 << grid.DimBits(grid.DimCount() - 1) : 1;
    const int velocitySlot = channels > 1 ? 1 : 0;
    const int layerCells = layers > 1 ? 1 << grid.DimBits(velocitySlot) : 1;
    const bool byController = positions > 1 && switches.front().type != KvsDim::kKeySwitch;
    for (int position = 0; position < switchCells; ++position) {
        for (int layerCell = 0; layerCell < layerCells; ++layerCell) {
            const bool pastPositions = byController && position >= positions;
            const KvsProg* layer = LayerOfCell(*region.keys, layerCell, layerCells, pastPositions);
            const KvsProg* zone = layer ? ZoneAt(*layer, switches, position, switchCells) : nullptr;
            for (int channel = 0; channel < channels; ++channel) {
                CGigaRegion::Cell cell{};
                int slot = 0;
                if (channels > 1) cell[slot++] = channel;
                if (layers > 1) cell[slot++] = layerCell;
                cell[slot] = position;
                grid.SetZone(zone, cell);
            }
        }
    }
    return true;
}

bool KvsExportGig::PlanPool(const std::vector<KvsVoice*>& voices) {
    poolOffsets_.clear();
    std::int64_t offset = 0;
    for (const KvsVoice* voice : voices) {
        if (!LoadVoice(*voice)) return false;
        poolOffsets_.push_back(offset);
        offset += Audio().DataSize(kBits) + kWaveOverhead;
    }
    return CheckLimit(offset, kMaxFileBytes, "bytes");
}

void KvsExportGig::AddFileHeader(const KvsBank& bank) {
    {
        const auto list = riff_.Chunk("LIST", "INFO");
        AddTextChunk(riff_, "IARL", "", 256);
        for (const char* id : {"IART", "ICMS"}) AddTextChunk(riff_, id, "", 128);
        AddTextChunk(riff_, "ICMT", "", 1024);
        AddTextChunk(riff_, "ICOP", "", 128);
        AddTextChunk(riff_, "ICRD", CurrentTime(), 128);
        for (const char* id : {"IENG", "IGNR", "IKEY", "IMED"}) AddTextChunk(riff_, id, "", 128);
        AddTextChunk(riff_, "INAM", bank.GetName(), 128);
        for (const char* id : {"IPRD", "ISBJ"}) AddTextChunk(riff_, id, "", 128);
        AddTextChunk(riff_, "ISFT", "KVSLIB", 128);
        for (const char* id : {"ISRC", "ISRF", "ITCH"}) AddTextChunk(riff_, id, "", 128);
    }
    {
        const auto chunk = riff_.Chunk("vers");
        AddShorts(riff_, {0, 1, 0, 0});
    }
    {
        const auto chunk = riff_.Chunk("colh");
        riff_.AddLong(bank.ProgramCount());
    }
    AddId();
}

void KvsExportGig::AddId() {
    const auto chunk = riff_.Chunk("dlid");
    for (const std::uint32_t word : CreateGuid().words) riff_.AddULong(word);
}

bool KvsExportGig::AddInstruments(const std::vector<Instrument>& instruments) {
    const auto list = riff_.Chunk("LIST", "lins");
    for (int number = 0; const Instrument& instrument : instruments) {
        if (!AddInstrument(instrument, number++)) return false;
    }
    return true;
}

bool KvsExportGig::AddInstrument(const Instrument& instrument, int number) {
    const std::vector<KvsDim>& switches = instrument.switches;
    const auto list = riff_.Chunk("LIST", "ins ");
    {
        const auto info = riff_.Chunk("LIST", "INFO");
        AddTextChunk(riff_, "INAM", instrument.program->GetName(), kNameLength);
        AddTextChunk(riff_, "ISFT", "Vodezev Ivev", 12);
    }
    AddId();
    {
        const auto chunk = riff_.Chunk("insh");
        AddLongs(riff_, {std::ssize(instrument.regions), 0, number});  // the 0 is its MIDI bank
    }
    {
        const auto regions = riff_.Chunk("LIST", "lrgn");
        for (const Region& region : instrument.regions) {
            if (!AddRegion(region, switches)) return false;
        }
    }
    const auto articulation = riff_.Chunk("LIST", "lart");
    const auto chunk = riff_.Chunk("3ewg");
    riff_.AddDummy(10);
    if (!switches.empty() && switches.front().type == KvsDim::kKeySwitch) {
        AddBytes(riff_, {switches.front().low * 2, switches.back().high});  // the lowest bit is a flag
    } else {
        AddBytes(riff_, {0, 0});
    }
    return true;
}

bool KvsExportGig::AddRegion(const Region& region, const std::vector<KvsDim>& switches) {
    const KvsVoice& voice = FirstVoice(*region.keys);
    const KvsRange keys = region.keys->GetKeyRange();
    const KvsRange velocities = region.keys->GetVelRange();

    const auto list = riff_.Chunk("LIST", "rgn ");
    {
        const auto chunk = riff_.Chunk("rgnh");
        AddShorts(riff_, {keys.low, keys.high, velocities.low, velocities.high});
        AddShorts(riff_, {1, 0});  // options, key group
    }
    AddWaveSample(riff_, {.note = UnityNote(voice.RootKey(), voice.GetTuno(), kLowestFine)});
    {
        const auto chunk = riff_.Chunk("wlnk");
        AddShorts(riff_, {0, 0});                   // options, phase group
        AddLongs(riff_, {0, SampleNumber(voice)});  // the 0 is its channel
    }
    AddGrid(region.grid, switches);
    {
        const auto cells = riff_.Chunk("LIST", "3prg");
        for (int index = 0; index < region.grid.ZoneCount(); ++index) {
            const KvsProg* zone = region.grid.GetZoneByIndex(index);
            if (!zone) {
                AddDummyZone();
            } else if (!AddCell(*zone, voice)) {
                return false;
            }
        }
    }
    { const auto noNames = riff_.Chunk("LIST", "3dnl"); }
    const auto chunk = riff_.Chunk("3ddp");
    AddShorts(riff_, {-1, -1, -1, -1, -1});
    return true;
}

void KvsExportGig::AddGrid(const CGigaRegion& grid, const std::vector<KvsDim>& switches) {
    const auto isSwitch = [&](int type) { return !switches.empty() && type == switches.front().type; };
    const auto chunk = riff_.Chunk("3lnk");
    riff_.AddLong(grid.ZoneCount());
    for (int slot = 0; slot < CGigaRegion::kMaxDims; ++slot) {
        AddBytes(riff_, {grid.DimType(slot), grid.DimBits(slot), grid.DimShift(slot), grid.DimMask(slot)});
        // A sampler shares the switch's keys or values among this many cells; 0 stands for all that its bits allow.
        riff_.AddLong(isSwitch(grid.DimType(slot)) ? std::ssize(switches) : 0);
    }
    for (int index = 0; index < CGigaRegion::kMaxCells; ++index) {
        const KvsProg* zone = grid.GetZoneByIndex(index);
        riff_.AddLong(zone ? SampleNumber(*zone->GetVoice()) : kNoSample);
    }
}

bool KvsExportGig::AddCell(const KvsProg& zone, const KvsVoice& regionVoice) {
    const KvsAudio* audio = LoadVoice(*zone.GetVoice());
    if (!audio) return false;
    const auto list = riff_.Chunk("LIST", "3ewl");
    AddWaveSample(riff_, {.note = UnityNote(regionVoice.RootKey(), zone.GetTuno() + regionVoice.GetTuno(), kLowestFine),
                          .attenuation = static_cast<int>((1 - zone.VcaLevel()) * 960),
                          .looped = audio->IsLooped(),
                          .loopStart = audio->LoopStart(),
                          .loopLength = audio->IsLooped() ? LoopLength(*audio) : 1});
    AddArticulation(zone);
    return true;
}

void KvsExportGig::AddArticulation(const KvsProg& zone) {
    const std::vector<KvsEnv::Stage> stages = EnvelopeOf(zone);
    const KvsEnv::Stage &attack = stages[0], &decay = stages[1], &release = stages[2];
    const std::int32_t lfoRate = TimeCent(3.0);

    const auto chunk = riff_.Chunk("3ewa");
    AddLongs(riff_, {kArticulationBytes, lfoRate, kNone});  // pitch LFO and envelope
    riff_.AddDummy(16);                                     // LFO depths

    AddLongs(riff_, {TimeCent(attack.time), TimeCent(decay.time)});  // amplitude envelope
    AddShorts(riff_, {0, EnvLevel(decay.level)});
    AddLongs(riff_, {TimeCent(release.time), kNone, lfoRate});

    AddLongs(riff_, {kNone, kNone, 0, kNone, 0, lfoRate, 0});  // filter envelope and LFO

    riff_.AddLong(kEndless);  // the second decay of each envelope, and the level that it starts at
    AddShorts(riff_, {0, EnvLevel(attack.level)});
    AddLongs(riff_, {kEndless, 0});

    AddLongs(riff_, {1794, 10, 0});  // velocity response
    AddBytes(riff_, {0, Pan(zone), 0, 0, 0, 0, 0, 0});
    AddLongs(riff_, {0, 0});
    AddBytes(riff_, {zone.GetVelRange().high, 0, 0, 0});
    AddBytes(riff_, {3, 0, 0, 0, 0, 0, 60, 0, 128, 128, 3, 0});  // release decay, and a filter that is off
}

/// Readers expect a whole articulation in an empty cell too.
void KvsExportGig::AddDummyZone() {
    const auto list = riff_.Chunk("LIST", "3ewl");
    {
        const auto chunk = riff_.Chunk("wsmp");
        AddLongs(riff_, {kWaveSampleHeaderBytes, 60});
        riff_.AddDummy(28);
    }
    const auto chunk = riff_.Chunk("3ewa");
    riff_.AddDummy(kArticulationBytes);
}

void KvsExportGig::AddGroupNames(const KvsBank& bank) {
    const auto groups = riff_.Chunk("LIST", "3gri");
    const auto names = riff_.Chunk("LIST", "3gnl");
    for (const KvsProg& program : bank.Programs()) AddTextChunk(riff_, "3gnm", program.GetName(), kNameLength);
}

void KvsExportGig::AddPoolTable() {
    const auto chunk = riff_.Chunk("ptbl");
    AddLongs(riff_, {8, std::ssize(poolOffsets_)});  // the size of these two fields, the count
    for (const std::int64_t offset : poolOffsets_) AddLongs(riff_, {offset});
}

/// The zones come in the order in which their samples were numbered.
bool KvsExportGig::AddWavePool(const KvsBank& bank) {
    const auto list = riff_.Chunk("LIST", "wvpl");
    for (int group = 0; group < bank.ProgramCount(); ++group) {
        for (const KvsProg& zone : bank.GetProgram(group)->Zones()) {
            if (!zone.GetVoice()->IsSaved() && !AddSample(*zone.GetVoice(), group)) return false;
        }
    }
    return true;
}

bool KvsExportGig::AddSample(KvsVoice& voice, int group) {
    const std::string name = voice.SampleName(KvsVoice::kAllChannels, kNameLength);
    KvsProgress(SampleNumber(voice) + 1, poolOffsets_.size(), name);
    const KvsAudio* audio = LoadVoice(voice);
    if (!audio) return false;
    const int rate = audio->SampleRate();

    const auto list = riff_.Chunk("LIST", "wave");
    AddWaveFormat(riff_, rate, kBits, audio->ChannelCount());
    {
        const auto info = riff_.Chunk("LIST", "INFO");
        AddTextChunk(riff_, "INAM", name, kNameLength);
    }
    {
        const auto chunk = riff_.Chunk("data");
        if (!WriteAudio(riff_, KvsAudio::kAllChannels, kBits)) return false;
    }
    {
        const UnityNote note(voice.RootKey(), voice.GetTuno(), kLowestFine);
        const auto nanoseconds = static_cast<std::int64_t>(1e9f / static_cast<float>(rate));
        const auto chunk = riff_.Chunk("smpl");
        AddLongs(riff_, {0, 0, nanoseconds, note.key, note.fine * kCentFraction, 0, 0, audio->IsLooped(), 0});
        AddLongs(riff_, {0, 0, audio->LoopStart(), audio->LoopEnd(), 0, 0});  // there even without a loop
    }
    const auto chunk = riff_.Chunk("3gix");
    riff_.AddLong(group);
    voice.SetSaved(true);
    return true;
}

}  // namespace vorlane
