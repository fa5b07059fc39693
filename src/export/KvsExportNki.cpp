/*
 * Writes a program as a plain header of fixed size followed by a zlib-compressed XML document.
 * SaveNkiProg first regroups the program by trigger and checks the total size of the samples, then
 * writes the header, and only then switches the file to compression. The document lists the groups
 * before the zones, and a zone names its group by position, so the grouping must not change in
 * between. Samples are saved while the zones are written, and a failure there ends the export of
 * the program. Elements are closed by scope objects, so nesting in the XML follows the blocks of
 * the code.
 */
#include "export/KvsExportNki.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <tuple>
#include <vector>

#include "fileio/VFilePlugZlib.h"
#include "util/NoteName.h"
#include "util/Units.h"

namespace vorlane {
namespace {

using Switch = GroupTrigger::Switch;

constexpr std::uint32_t kMagic = 0xB36EE55E;
// The sum of what AddHeader writes: 8 + 4 + 8 + 4 + 12 bytes. PrepareReplaced skips the same
// number, so a change to the header has to change this too.
constexpr std::uint32_t kHeaderSize = 36;
constexpr int kSampleNameLength = 64;
// A float, so that dividing whole cents by it keeps the fraction.
constexpr float kCentsPerOctave = 1200;
/// The value of a zone's "Sample" that refers to its file.
constexpr std::string_view kFileValue = "file";

std::string_view YesNo(bool yes) {
    return yes ? "yes" : "no";
}

// A key or controller switch replaces the plain numbered name, and a release trigger adds a suffix
// to either. Position 2 without a switch gives "Group 3"; controller 64 with values 0 to 63 on
// release gives "Ctrl 64 0-63 rel.".
std::string GroupName(const KvsProg& group, const GroupTrigger& trigger) {
    std::string name = Format("Group %d", group.GetPosition() + 1);
    if (trigger.kind == Switch::kKey) name = "Key " + NoteName(trigger.low);
    if (trigger.kind == Switch::kController)
        name = Format("Ctrl %d %d-%d", trigger.controller, trigger.low, trigger.high);
    return trigger.onRelease ? name + " rel." : name;
}

}  // namespace

bool KvsExportNki::OnConvert(KvsBank& bank) {
    return ConvertPrograms(bank, [this](KvsProg& program) { return SaveNkiProg(program); });
}

// Makes an existing instrument readable as XML: skips the header and decompresses what follows. A
// file shorter than the header is refused.
bool KvsExportNki::PrepareReplaced(VFileDisk& file) const {
    if (file.GetFileSize() < kHeaderSize) return false;
    // Set before the plug-in, so that decompression begins at the first byte after the header.
    file.SetPos(kHeaderSize);
    file.SetPlugin(std::make_unique<VFilePlugZlib>());
    return true;
}

// Gives the same attribute text as the "V" element that AddZone writes for the file, since both go
// through ValueAttributes with the same name.
SampleReference KvsExportNki::ReferenceTo(const SampleFile& file) const {
    return {{{.bytes = ValueAttributes({kFileValue, file.reference})}}};
}

bool KvsExportNki::SaveNkiProg(KvsProg& program) {
    // Must come first, because AddProgram writes each child as a group and AddGroup derives one
    // trigger from it.
    GroupByTrigger(program);
    std::int64_t sampleBytes = 0;
    // Summed in 64 bits and checked against the limit before the total is narrowed to 32 bits for
    // the header.
    for (const KvsVoice* voice : NumberSamples(program)) sampleBytes += voice->DataSize();
    if (!CheckLimit(sampleBytes, kMaxFileBytes, "bytes of samples")) return false;

    return WriteFile(xml_, "nki", std::endian::little, [&] {
        AddHeader(static_cast<std::uint32_t>(sampleBytes));
        // What is written from here on is compressed. The header has to be written before this,
        // since it is stored plain.
        xml_.SetPlugin(std::make_unique<VFilePlugZlib>());
        xml_.CreateHeader(R"(<?xml version="1.0"?>)");
        return AddProgram(program);
    });
}

void KvsExportNki::AddHeader(std::uint32_t sampleBytes) {
    // Writes a list with the width of its element type, so the choice of Longs or Shorts decides
    // the layout: 4 or 2 bytes for each number.
    const auto add = [this](auto numbers) { xml_.Write(numbers.begin(), sizeof *numbers.begin(), numbers.size()); };
    using Longs = std::initializer_list<std::uint32_t>;
    using Shorts = std::initializer_list<std::uint16_t>;
    add(Longs{kMagic, kHeaderSize});
    add(Shorts{80, 1});
    add(Longs{0, 0});
    add(Shorts{1, 0});
    add(Longs{static_cast<std::uint32_t>(std::time(nullptr)), sampleBytes, 0});
}

// Writes the whole document. The program's element stays open until the return, so the zones from
// the last call still lie inside it.
bool KvsExportNki::AddProgram(const KvsProg& program) {
    const KvsRange keys = program.GetKeyRange();
    const KvsRange velocities = program.GetVelRange();

    const auto element = Element("NiSS_Program", {{"index", 1}, {"name", program.GetName()}, {"version", "0.50"}});
    // The ranges span the whole program. A low velocity below kLowestVelocity is raised to it, as
    // in AddZone.
    AddBlock("Parameters", {},
             {{"midiChannel", 0},
              {"output", 0},
              {"masterVolume", 1},
              {"masterPan", 0.5},
              {"masterTune", 1},
              {"lowVelocity", std::max(velocities.low, kLowestVelocity)},
              {"highVelocity", velocities.high},
              {"lowKey", keys.low},
              {"highKey", keys.high},
              {"muteMode", "none"}});
    {
        const auto polyphony = xml_.Tag("Polyphony");
        AddBlock("VoiceGroup", {{"index", 0}, {"version", "0.60"}},
                 {{"name", "<instrument"}, {"mode", "kill_oldest"}, {"preferReleased", "yes"}, {"maxNumVoices", 32}});
    }
    AddModules("0.50", {"FXDelay", "FXChorus", "FXFlanger", "FXPhaser", "FXReverb"});
    AddModules("0.60", {"FXCompressor", "FXLoFi", "FXShaper", "FXStereo", "FXFilter", "FXDistortion"});
    {
        // Closed at the end of the block, so that the zones follow the groups as a sibling and not
        // as a child.
        const auto groups = xml_.Tag("Groups");
        for (const KvsProg& group : program.Children()) AddGroup(group);
    }
    return AddZones(program);
}

// Writes one group: its trigger, its envelope and its modulators. Its index is its position in the
// program, the number that AddZone writes as "groupIdx".
void KvsExportNki::AddGroup(const KvsProg& group) {
    const GroupTrigger trigger(group);
    const auto element = Element(
        "NiSS_Group", {{"index", group.GetPosition()}, {"name", GroupName(group, trigger)}, {"version", "0.50"}});
    AddBlock("Parameters", {},
             {{"volume", 1.0},
              {"pan", 0.5},
              {"tune", 1},
              {"keyTracking", YesNo(group.PitchTracking() != 0)},
              {"reverse", "no"},
              {"releaseTrigger", YesNo(trigger.onRelease)},
              {"rlsTrigCounter", 2000},
              {"output", 0},
              {"midiChannel", 0},
              {"voiceGroup", -1}});
    AddModules("0.50", {"PlayPosOffset", "LoopOffset", "SendLevels"});
    // A group that simply plays on note-on gets no such element.
    if (trigger.kind != Switch::kNone || trigger.onRelease) AddStartCriteria(trigger);
    AddModules("0.60", {"Grain"});
    AddModules("0.70", {"Filter"});
    AddModules("0.60", {"FXCompressor", "FXLoFi", "FXShaper", "FXStereo", "FXDistortion"});
    AddEnvelope(group.GetEnvAmp());
    AddModulators(group);
}

void KvsExportNki::AddStartCriteria(const GroupTrigger& trigger) {
    const auto element = Element("StartCriteria", {{"version", "0.50"}});
    // A release trigger without a switch leaves the element empty except for its version.
    if (trigger.kind == Switch::kNone) return;
    // A key switch uses the low end of its range as the key. For a controller the key is written
    // as 0, and the range goes into the two limits.
    const bool byKey = trigger.kind == Switch::kKey;
    AddValues({{"mode", byKey ? "on_key" : "on_controller"},
               {"key", byKey ? trigger.low : 0},
               {"controller", trigger.controller},
               {"cc_min", trigger.low},
               {"cc_max", trigger.high},
               {"cycleClass", 0}});
}

void KvsExportNki::AddEnvelope(const KvsEnv* env) {
    // Without an envelope these defaults stand: full level at once, and no time for attack, decay
    // or release.
    std::vector<KvsEnv::Stage> stages(3, {.level = 1, .time = 0});
    // The conversion has to return a stage for each of the three letters, because the next line
    // takes three.
    if (env) stages = env->WithDestination(KvsEnvUnit::kMilliseconds).Convert("ADR");
    // These names refer to elements of `stages`, which must not be resized or replaced after this.
    const auto& [attack, decay, release] = std::tie(stages[0], stages[1], stages[2]);

    const auto modulators = xml_.Tag("IntModulators");
    const auto modulator = Element("NiSS_IntMod", {{"index", 0}, {"version", "0.50"}});
    AddValues({{"target", "volume"}, {"intensity", 1}, {"bypass", "no"}, {"retrigger", "yes"}});
    AddBlock("Envelope", {{"type", "ahdsr"}, {"version", "0.60"}},
             {{"atkCurving", 0.0},
              {"attack", static_cast<int>(attack.time)},
              {"decay", static_cast<int>(decay.time)},
              {"hold", 0},
              {"release", static_cast<int>(release.time)},
              {"sustain", release.level}});
}

void KvsExportNki::AddModulators(const KvsProg& group) {
    int index = 0;
    // Writes one modulator: the common values, then those that describe its source. The index
    // rises with each call, so the numbers have no gaps when an optional modulator is left out.
    const auto add = [&](std::string_view target, auto intensity, XmlFields source) {
        const auto modulator = Element("NiSS_ExtMod", {{"index", index++}, {"version", "0.70"}});
        AddValues({{"target", target}, {"intensity", intensity}, {"bypass", "no"}, {"delay", 0}});
        AddValues(source);
    };

    const auto modulators = xml_.Tag("ExtModulators");
    add("volume", 0.8, {{"source", "velocity"}});
    // No modulator is written for a bend of 0. The intensity is in octaves: 2 semitones give 2 /
    // 12, about 0.167. Without the cast, whole-number division would make that 0.
    if (const int bend = group.PitchBendUp(); bend != 0) {
        add("pitch", static_cast<float>(bend) / kSemitonesPerOctave, {{"source", "pitchBend"}});
    }
    // The modulation wheel raises the volume for a fade-in, with intensity 1, and lowers it for
    // any other mode, with -1.
    if (const KvsQuickMode mode = group.GetQuickMode(); mode != KvsQuickMode::kNone) {
        add("volume", mode == KvsQuickMode::kFadeIn ? 1 : -1, {{"source", "midiCC"}, {"ccNumber", KvsDim::kModWheel}});
    }
}

// Writes the zones of all groups in one list, numbered from 0, and saves their samples on the way.
// Zones that share a sample can share its file. The first sample that can't be saved ends the
// list.
bool KvsExportNki::AddZones(const KvsProg& program) {
    const auto zones = xml_.Tag("Zones");
    const int count = program.ZoneCount();
    int index = 0;
    for (const KvsProg& zone : program.Zones()) {
        KvsVoice& voice = *zone.GetVoice();
        KvsProgress(index + 1, count, voice.SampleName(KvsVoice::kAllChannels, kSampleNameLength));
        // AddZone reads Audio(), so it has to follow this call for the same voice, with no other
        // sample handled in between.
        const SampleFile* file = ReuseOrSaveSample(voice, kSampleNameLength);
        if (!file) return false;
        AddZone(zone, index++, *file);
    }
    return true;
}

void KvsExportNki::AddZone(const KvsProg& zone, int index, const SampleFile& file) {
    const KvsVoice& voice = *zone.GetVoice();
    const KvsAudio& audio = Audio();
    const KvsRange keys = zone.GetKeyRange();
    const KvsRange velocities = zone.GetVelRange();
    // The tuning of the zone and of its voice add up, in cents, and the sum has to fit in 16 bits.
    const auto cents = static_cast<std::int16_t>(zone.GetTuno() + voice.GetTuno());

    const auto element =
        Element("NiSS_Zone", {{"index", index}, {"groupIdx", zone.GetParent()->GetPosition()}, {"version", "0.60"}});
    // Pan goes from -1..1 to 0..1, so the centre, 0, becomes 0.5. Tuning becomes a frequency
    // ratio: 1200 cents give 2, -1200 give 0.5 and 0 gives 1.
    AddBlock("Parameters", {},
             {{"sampleStart", audio.SampleStart()},
              {"sampleEnd", audio.SampleEnd()},
              {"lowVelocity", std::max(velocities.low, kLowestVelocity)},
              {"highVelocity", velocities.high},
              {"lowKey", keys.low},
              {"highKey", keys.high},
              {"fadeLowVelo", 0},
              {"fadeHighVelo", 0},
              {"fadeLowKey", 0},
              {"fadeHighKey", 0},
              {"rootKey", voice.RootKey()},
              {"zoneVolume", 1.0},
              {"zonePan", zone.GetPano() * 0.5 + 0.5},
              {"zoneTune", std::exp2(cents / kCentsPerOctave)}});
    {
        // Written for samples without a loop too, and then left empty.
        const auto loops = xml_.Tag("Loops");
        if (audio.IsLooped()) {
            AddBlock("Loop", {{"index", 0}, {"version", "0.60"}},
                     {{"loopStart", audio.LoopStart()},
                      {"loopLength", audio.LoopEnd() - audio.LoopStart()},
                      {"loopCount", 0},
                      {"mode", "until_end"},
                      {"alternatingLoop", "no"},
                      {"loopTuning", 1},
                      {"xfadeLength", 0}});
        }
    }
    AddBlock("Sample", {}, {{kFileValue, file.reference}});
}

// Opens the element and adds its attributes, which must happen before anything is written inside
// it. The returned scope closes the element when it is destroyed, so a caller has to keep it in a
// named variable; a discarded result would close it at once.
CExpXml::TagScope KvsExportNki::Element(std::string_view name, XmlFields attributes) {
    xml_.CreateTag(name);
    for (const XmlField& attribute : attributes) xml_.AddAttribute(attribute.name, attribute.text);
    return {xml_, name};
}

// Kept apart from AddValues so that ReferenceTo can build the same text without writing it.
std::string KvsExportNki::ValueAttributes(const XmlField& value) const {
    return xml_.Attribute("name", value.name) + xml_.Attribute("value", value.text);
}

void KvsExportNki::AddValues(XmlFields values) {
    for (const XmlField& value : values) {
        // The scope ends with each pass, so the values are siblings.
        const auto element = xml_.Tag("V");
        xml_.AddAttributes(ValueAttributes(value));
    }
}

void KvsExportNki::AddBlock(std::string_view name, XmlFields attributes, XmlFields values) {
    const auto element = Element(name, attributes);
    AddValues(values);
}

void KvsExportNki::AddModules(std::string_view version, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) AddBlock(name, {{"version", version}}, {});
}

}  // namespace vorlane
