/*
 * Builds the preset as one big-endian stream of nested chunks, in which the order of the writes is
 * itself the record layout. OnConvert numbers the samples and picks the single-program or the bank
 * form. Both forms pass each program to WriteProgram, whose tree of groups and zones WriteGroup
 * walks, with a HaPa record for a group and a HaSm record for a zone. The free functions fill the
 * parts of a zone record in a fixed sequence, with zeros or defaults where the zone has nothing to
 * say. A false from any zone passes up through the walk and ends the writing.
 */
#include "export/KvsExportHal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "export/Fields.h"
#include "project/MidiOutput.h"
#include "util/FourCC.h"
#include "util/Text.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr int kRecordVersion = 4107;
constexpr int kProgramSlots = 128;
constexpr int kParameterCount = 3920;
constexpr int kPresetNameLength = 28;
constexpr int kGroupNameLength = 63;
constexpr int kSampleNameLength = 80;
/// The empty place of a file record that goes with each path.
constexpr int kFileRecordBytes = 70;
constexpr int kEnvelopePoints = 8;

// A slot is not stored in one piece: WriteParameters writes source, destination and mode of all
// six first, and the amounts much later.
struct Modulation {
    int source = 0;
    int destination = 0;
    int mode = 0;
    float amount = 0;
};

/// Six slots, of which the pitch bend and the wheel's fade take the first.
std::array<Modulation, 6> ModulationsOf(const KvsProg& zone) {
    constexpr int kPitchBend = 4;
    constexpr int kWheel = 21;
    constexpr int kFirstDestination = 22;

    std::array<Modulation, 6> slots{};
    int used = 0;
    if (zone.PitchBendUp() >= 1) {
        // The amount is centred on 0.5 and spans 24 semitones, so a bend of 2 gives about 0.583
        // and a bend of 12 gives 1.
        slots[used++] = {kPitchBend, kFirstDestination, 5, static_cast<float>(zone.PitchBendUp()) / 24 + 0.5f};
    }
    if (const KvsQuickMode mode = zone.GetQuickMode(); mode != KvsQuickMode::kNone) {
        // The destination follows the slot index. After a pitch bend the wheel takes slot 1 and
        // destination 23; without one it takes slot 0 and destination 22.
        slots[used] = {kWheel, kFirstDestination + used, 3, mode == KvsQuickMode::kFadeIn ? 1.0f : 0.0f};
    }
    return slots;
}

/// A zone's sample file, as its record names it: the absolute path, and the name.
std::string SampleFileFields(const SampleFile& file) {
    return CString(file.path) + CString(file.name);
}

/// When a zone plays: three conditions, which can refer to three controller ranges.
class Trigger {
public:
    explicit Trigger(const KvsProg& zone) {
        for (const KvsDim& dim : zone.Dims()) {
            // This guards the array: once three ranges are taken, later dimensions are passed
            // over, whatever their type.
            if (rangesUsed_ < kSlots) Add(dim);
        }
        // Pads with zero conditions, or cuts to the first three, since the record has exactly
        // three places. A zone with only a pedal condition ends as note on, pedal, 0.
        conditions_.resize(kSlots);
    }

    void Write(CExpRiff& riff) const {
        // All three ranges are written, used or not; one that no condition refers to keeps its
        // default.
        for (const Range& range : ranges_) {
            AddFloats(riff, {range.low, range.high});
            riff.AddLong(range.controller);
        }
        for (const int condition : conditions_) riff.AddLong(condition);
        AddLongs(riff, {0, 0});
    }

private:
    enum Condition { kNoteOn = 1, kNoteOff = 2, kPedalDown = 3, kPedalUp = 4, kFirstRange = 5 };
    static constexpr int kSlots = 3;
    static constexpr int kLastController = 95;
    static constexpr int kKeySwitchController = 122;

    struct Range {
        float low;
        float high;
        int controller;
    };

    void Add(const KvsDim& dim) {
        if (dim.type == KvsDim::kReleaseTrigger) {
            // The first condition is the note event and exists from the start, so a release
            // dimension replaces it and adds nothing.
            conditions_.front() = dim.low < 1 ? kNoteOn : kNoteOff;
        } else if (dim.type == KvsDim::kDamper) {
            // The pedal goes straight after the note event even if ranges came earlier. Moving
            // those conditions is harmless, because each holds the index of its range and not its
            // own position.
            conditions_.insert(conditions_.begin() + 1, dim.low > 0 ? kPedalDown : kPedalUp);
        } else if (dim.type == KvsDim::kKeySwitch) {
            AddRange(dim, kKeySwitchController);
        } else if (dim.type >= 1 && dim.type <= kLastController) {
            // Types 1 to 95 serve directly as controller numbers. The special types are tested
            // first, so they never reach this branch by their number.
            AddRange(dim, dim.type);
        }
    }

    void AddRange(const KvsDim& dim, int controller) {
        // The condition must be added before the counter moves on: the first range gets 5, the
        // second 6, the third 7.
        conditions_.push_back(kFirstRange + rangesUsed_);
        ranges_[rangesUsed_++] = {static_cast<float>(dim.low) / 127, static_cast<float>(dim.high) / 127, controller};
    }

    std::array<Range, kSlots> ranges_{{{0, 1, 1}, {0, 1, 2}, {0, 1, 11}}};
    int rangesUsed_ = 0;
    std::vector<int> conditions_{kNoteOn};
};

void WriteLoop(CExpRiff& riff, const KvsAudio& audio, const KvsVoice& voice) {
    // Must equal the size of the looped form, four doubles and four longs (32 + 16 bytes), or all
    // later fields of the record would shift.
    if (!audio.IsLooped()) return riff.AddDummy(48);
    // The end gets one added, so a loop from 100 to 199 is written as 100 and 200.
    AddDoubles(riff, {1.0 * audio.LoopStart(), audio.LoopEnd() + 1.0, 1.0 * voice.GetSample()->LoopTuno(), 0});
    AddLongs(riff, {0, 0, 0, 1});
}

/// An envelope of `points`, of which `shape` gives the first; the rest are zero.
void WriteEnvelope(CExpRiff& riff, int points, int sustainPoint, const KvsEnv& shape) {
    AddLongs(riff, {1, points, kEnvelopePoints, kEnvelopePoints});
    for (int i = 0; i < shape.SegmentCount(); ++i) AddDoubles(riff, {shape.SegmentRate(i), shape.SegmentLevel(i)});
    for (int i = shape.SegmentCount(); i < kEnvelopePoints; ++i) AddDoubles(riff, {0, 0});
    AddLongs(riff, {sustainPoint, 0, 0, 0});
}

void WriteEnvelopes(CExpRiff& riff, const KvsProg& zone) {
    const KvsEnv* mod = zone.GetEnvMod();
    WriteEnvelope(riff, mod ? mod->SegmentCount() : 0, mod ? mod->GetSustainIndex() : 0, KvsEnv());
    // One point more than it has segments, even without an envelope.
    const KvsEnv* amp = zone.GetEnvAmp();
    WriteEnvelope(riff, (amp ? amp->SegmentCount() : 0) + 1, amp ? amp->GetSustainIndex() : 0,
                  amp ? amp->WithDestination(KvsEnvUnit::kHalion) : KvsEnv());
}

void WriteParameters(CExpRiff& riff, const KvsProg& zone) {
    const auto modulations = ModulationsOf(zone);
    // The zone's and the voice's tuning are summed first and split once into octaves, semitones
    // and fine tuning, which go to three separate places below.
    const int tune = zone.GetTuno() + zone.GetVoice()->GetTuno();
    const KvsRange keys = zone.GetKeyRange();
    const KvsRange velocities = zone.GetVelRange();

    for (const Modulation& slot : modulations) AddLongs(riff, {slot.source, slot.destination, slot.mode});
    // Pan goes from -1..1 to 0..1, so the centre is 0.5.
    AddDoubles(riff, {std::clamp(zone.VcaLevel(), 0.0f, 1.2f), (zone.GetPano() + 1) * 0.5, 0, 0});
    // Fine tuning of -100..100 becomes 0..1: none gives 0.5, and 50 gives 0.75.
    AddFloats(riff, {static_cast<float>(KvsExport::FineTuno(tune) + 100) / 200});
    AddFloats(riff, {std::clamp(zone.VcaByVel(), 0.0f, 1.0f), 1, 0, 0.5f, 1, 0, 0});
    AddDoubles(riff, {0, 0});
    AddLongs(riff, {0, 0, 0, 0, 65536});

    AddLongs(riff, {keys.low, keys.high, velocities.low, velocities.high});
    AddLongs(riff, {KvsExport::OctvTuno(tune) + 5, 0, 0, zone.GetVoice()->RootKey()});
    AddFloats(riff, {0.2f, 0.2f});
    AddLongs(riff, {0, 0});

    // Only four of the six amounts have a place here; the other two fall among the zeros at the
    // end. That holds because ModulationsOf fills two slots at most.
    for (const Modulation& slot : std::span(modulations).first(4)) riff.AddFloat(slot.amount);
    AddFloats(riff, {0.5f, 0.5f});
    AddLongs(riff, {0, 0, zone.PitchTracking() == 0, 0, KvsExport::SemiTuno(tune) % kSemitonesPerOctave});
    RepeatLong(riff, 15, 0);

    // The range of each of twelve modulations, then the amounts of the last eight and the slots of the last six.
    for (int slot = 0; slot < 12; ++slot) AddFloats(riff, {0, 1});
    // Integer zeros also serve for the eight amounts, as a float zero has the same bits.
    RepeatLong(riff, 8 + 6 * 3, 0);
}

void WriteCurves(CExpRiff& riff, KvsQuickMode mode) {
    riff.AddFloat(0);
    AddFloats(riff, {0, 1, 0, 1, 0, 1, 0, 1, 0.5f, 1, 0.5f, 1, 0.5f, 0.1f});
    // A fade-in gives 0 and 1, the other fade 0.5 and 1, and no fade 0.5 and 0.1.
    AddFloats(riff, {mode == KvsQuickMode::kFadeIn ? 0 : 0.5f, mode == KvsQuickMode::kNone ? 0.1f : 1});
    RepeatLong(riff, 8, 0);
    AddDoubles(riff, {0, 0, 0, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, 0, 0});
}

// Subtracting one makes dial 0 give exactly 0; the result is capped at 1 but has no lower bound.
double DialCurve(double dial, double stepsPerDecade, double scale) {
    return std::min(1.0, (std::pow(10, dial / stepsPerDecade) - 1) * scale);
}

}  // namespace

// Dial 21 gives 9 / 50000 = 0.00018, and the cap is reached only just below 99.
double KvsExportHal::AmpAttak(double dial) {
    return DialCurve(dial, 21, 1.0 / 50000);
}

// Reaches the cap early: dials from 83 up all give 1.
double KvsExportHal::AmpDecay(double dial) {
    return DialCurve(dial, 23.2, 1.0 / 3600);
}

// Dials from 77 up all give 1.
double KvsExportHal::AmpRelse(double dial) {
    return DialCurve(dial, 22, 3.4 / 10000);
}

double KvsExportHal::AmpLevel(double dial) {
    return std::clamp(dial / 99, 0.0, 1.0);
}

bool KvsExportHal::OnConvert(KvsBank& bank) {
    if (!CheckLimit(bank.ProgramCount(), kProgramSlots, "programs")) return false;
    NumberSamples(bank);
    const bool single = bank.ProgramCount() == 1;
    riff_.SetFileTypeAndCreator(FourCC(single ? "AFxP" : "AFxB"), FourCC("stCA"));
    return single ? SaveHalProg(*bank.GetProgram(0)) : SaveHalBank(bank);
}

/// After the zero that ends the empty file record, so that a longer path that ends in this one does not count.
SampleReference KvsExportHal::ReferenceTo(const SampleFile& file) const {
    // The bytes must match what WriteHaSm writes, so both build them with SampleFileFields.
    return {{{.bytes = '\0' + SampleFileFields(file)}}};
}

bool KvsExportHal::SaveHalProg(KvsProg& program) {
    return WriteFile(riff_, "fxp", std::endian::big, [&] {
        const auto preset = riff_.Chunk("CcnK");
        WritePresetHeader("FPCh", kParameterCount);
        riff_.AddString(program.GetName(), kPresetNameLength);

        const auto content = riff_.Chunk({});
        if (!WriteProgram(program)) return false;
        const auto location = riff_.Chunk("Harp");
        riff_.AddDummy(kFileRecordBytes);
        AddCString(riff_, InstrumentPath("fxp"));
        return true;
    });
}

bool KvsExportHal::SaveHalBank(KvsBank& bank) {
    return WriteFile(riff_, "fxb", std::endian::big, [&] {
        const auto preset = riff_.Chunk("CcnK");
        WritePresetHeader("FBCh", 1);
        riff_.AddDummy(128);

        const auto content = riff_.Chunk({});
        // Stays open to the end of the function, so the globals and all the programs lie inside
        // it.
        const auto record = riff_.Chunk("Hali");
        AddLongs(riff_, {kRecordVersion, 0, 1016, 32760, 2040, 4088, 4, 12, 34, 18, 1024});
        AddLongs(riff_, {64, 128, 12, 4096, 2048, 128, 512, 16, 64, 0});
        riff_.AddDummy(932);
        WriteGlobals();
        for (KvsProg& program : bank.Programs()) {
            if (!WriteProgram(program)) return false;
        }
        // Fills the bank to 128 program records. With three programs, the empty ones run from
        // "Program 3" to "Program 127".
        for (int slot = bank.ProgramCount(); slot < kProgramSlots; ++slot) WriteHaPa(Format("Program %d", slot), 0, 0);
        return true;
    });
}

void KvsExportHal::WritePresetHeader(std::string_view kind, int count) {
    riff_.Print(kind);
    riff_.AddLong(1);  // the container's version
    riff_.Print("VsSr");
    AddLongs(riff_, {1, count});  // the plug-in's version
}

void KvsExportHal::WriteGlobals() {
    const auto record = riff_.Chunk("HaGl");
    AddLongs(riff_, {kRecordVersion, kProgramSlots});
    AddFloats(riff_, {1, 0.5f});
    // Each channel gets the program of its own number, counted from zero.
    for (int channel = 0; channel < kMidiChannels; ++channel) riff_.AddLong(channel);  // the program on each
    RepeatLong(riff_, kMidiChannels, -1);
    AddLongs(riff_, {0, 0, 5, 32});
    AddDoubles(riff_, {0.5, 1, 2});
    riff_.AddDummy(512);
    {
        const auto location = riff_.Chunk("Harp");
        AddCString(riff_, InstrumentPath("fxb"));
        riff_.AddDummy(kFileRecordBytes);
        AddCString(riff_, InstrumentPath("fxb"));
    }
    riff_.AddDummy(4096 + 16384 + 8192);
}

bool KvsExportHal::WriteProgram(KvsProg& program) {
    program.Verify();
    // Progress is counted per program, so both counters start again here.
    zoneCount_ = program.ZoneCount();
    zonesDone_ = 0;
    return WriteGroup(program);
}

/// The records follow each other flat; only the counts in each group's record give the tree.
bool KvsExportHal::WriteGroup(const KvsProg& group) {
    // A node without children counts as a zone and needs a voice, which WriteHaSm dereferences.
    // The program itself is not tested, so an empty one still gets its HaPa record.
    const auto isZone = [](const KvsProg& child) { return child.ChildCount() == 0; };
    const int zones = static_cast<int>(std::ranges::count_if(group.Children(), isZone));
    WriteHaPa(group.GetName(), zones, group.ChildCount() - zones);
    // Zones come before subgroups, whatever their order among the children. A group of three zones
    // and one subgroup gives HaPa (3, 1), three HaSm, then the subgroup's HaPa.
    for (const KvsProg& child : group.Children()) {
        if (isZone(child) && !WriteHaSm(child)) return false;
    }
    return std::ranges::all_of(group.Children(),
                               [&](const KvsProg& child) { return isZone(child) || WriteGroup(child); });
}

void KvsExportHal::WriteHaPa(std::string_view name, int zones, int groups) {
    const auto record = riff_.Chunk("HaPa");
    AddLongs(riff_, {kRecordVersion, 0, zones, groups, 0, 0, 0, 0, 0, 0});
    for (int twice = 0; twice < 2; ++twice) AddDoubles(riff_, {0.25, 1, 0.5, 1, 0, 0.75, 0.005, 0.75});
    RepeatLong(riff_, 32, 0);
    RepeatLong(riff_, 16, 32);
    // The field is one byte wider than the longest name, which leaves room for a closing zero.
    riff_.AddString(CutText(name, kGroupNameLength), kGroupNameLength + 1);
    riff_.AddDummy(1616);
}

bool KvsExportHal::WriteHaSm(const KvsProg& zone) {
    KvsVoice& voice = *zone.GetVoice();
    KvsProgress(zonesDone_++, zoneCount_, voice.SampleName(KvsVoice::kAllChannels, kSampleNameLength));
    // Done before the record is opened, so a sample that cannot be saved leaves no partial HaSm
    // behind.
    const SampleFile* file = ReuseOrSaveSample(voice, kSampleNameLength);
    if (!file) return false;

    const auto record = riff_.Chunk("HaSm");
    AddLongs(riff_, {kRecordVersion, 0});
    // Must stay directly before the path, because ReferenceTo looks for the last zero of this
    // block together with the fields after it.
    riff_.AddDummy(kFileRecordBytes);
    riff_.Print(SampleFileFields(*file));
    WriteLoop(riff_, Audio(), voice);
    riff_.AddDummy(144);  // three loops that are not used
    WriteEnvelopes(riff_, zone);
    WriteParameters(riff_, zone);
    WriteCurves(riff_, zone.GetQuickMode());
    Trigger(zone).Write(riff_);
    return true;
}

}  // namespace vorlane
