// The document inside a part of a patch: audio files, a segment for each of them, a cell for each zone, and the mixer.

#include "export/KvsExportMrq.h"

namespace vorlane {
namespace {

// Limits the names under which samples are saved and shown as progress; titles inside the document
// may be longer.
constexpr int kSampleNameLength = 128;
constexpr int kTitleLength = 256;
// Shared by the channel groups, the channel gains of a cell and the strips of the mixer, which
// have to agree on the number of channels.
constexpr int kChannels = 32;
constexpr int kSends = 4;
// This is 0xFF000000 read as a signed 32-bit number: alpha 255, and red, green and blue 0.
constexpr int kOpaqueBlack = -16777216;

/// A path that Marquent resolves from the folder of the patch, where that is possible.
std::string Reference(const SampleFile& file) {
    // An absolute path is kept as it is. A relative one gets the prefix, so "samples/a.wav"
    // becomes "@prgpath@/samples/a.wav".
    return file.reference.starts_with('/') ? file.reference : "@prgpath@/" + file.reference;
}

/// The field of an audio file that refers to its sample file.
constexpr std::string_view kFileField = "File";

// Starts with one entry and adds a comma and an entry for each further channel, which gives 32
// entries of -1 with no comma at the end.
std::string NoChannelGroups() {
    std::string groups = "-1";
    for (int channel = 1; channel < kChannels; ++channel) groups += ",-1";
    return groups;
}

// Gives a cell its extent in one dimension, with hard edges, since both fades are 0. The name has
// to be one that AddOrvaProgram describes with AddDimensionDescription.
void AddDimension(MrqDocument& xml, std::string_view name, KvsRange range) {
    xml.AddBlock("Dimension", {{"rangeMin", range.low},
                               {"rangeMax", range.high},
                               {"rangeFadeMin", 0},
                               {"rangeFadeMax", 0},
                               {"rangeName", name}});
}

// Describes a dimension for the whole document, over 0 to 127. The flag is passed as the text
// "True" or "False", the form in which the document holds it.
void AddDimensionDescription(MrqDocument& xml, std::string_view name, std::string_view forPlayback, int controller) {
    xml.AddBlock("DimensionDescription", {{"isPlaybackDimension", forPlayback},
                                          {"dimMin", 0},
                                          {"dimMax", 127},
                                          {"dimController", controller},
                                          {"dimName", name}});
}

// Takes nothing from the zone, so the cells share these filter settings.
void AddFilterParams(MrqDocument& xml) {
    xml.AddFields({{"FilterMode", 0}, {"Cutoff", 1}, {"Resonance", 0}});
    xml.AddFields({{"FilterRootKey", 0.5}, {"FilterCutoffVelSens", 0.5}, {"FilterCutoffKeySens", 0.5}});
    xml.AddFields({{"FilterEnvDepth", 0.0}, {"FilterEnvPolarity", 0.01}, {"FiltEnvOn", 0.5}, {"FiltInitLevel", 0.0}});
    xml.AddFields({{"FiltAttack", 0.5}, {"FiltAttackVel", 1.0}, {"FiltAttackCurve", 0.5}, {"FiltAttackLevel", 1.0}});
    xml.AddFields({{"FiltHold", 0.0}, {"FiltHoldVel", 0.5}, {"FiltHoldCurve", 0.0}, {"FiltHoldLevel", 1.0}});
    xml.AddFields({{"FiltDecay", 0.5}, {"FiltDecayVel", 0.5}, {"FiltDecayCurve", 0.0}});
    xml.AddFields({{"FiltSustain", 1.0}, {"FiltSustainVel", 0.5}});
    xml.AddFields({{"FiltRelease", 0.0}, {"FiltReleaseVel", 0.0}, {"FiltReleaseCurve", 0.0}, {"FiltReleaseKey", 0.5}});
    xml.AddFields({{"FiltKeytrack", 0.5}, {"FiltVelSens", 1.0}, {"FiltVelCurve", 0.333}, {"FiltSync", 0.01}});
}

// These values are the same for each cell. The release that comes from the program's envelope is
// written at the level of the part, by AddPartSettings.
void AddAmplifierParams(MrqDocument& xml) {
    xml.AddFields(
        {{"AmpLevel", 0.5}, {"AmpPan", 0.5}, {"AmpRootKey", 0.5}, {"AmpKeySens", 0.5}, {"AmpInitLevel", 0.0}});
    xml.AddFields({{"AmpAttack", 0.1}, {"AmpAttackVel", 0.1}, {"AmpAttackCurve", 0.5}, {"AmpAttackLevel", 1.0}});
    xml.AddFields({{"AmpHold", 0.0}, {"AmpHoldVel", 0.5}, {"AmpHoldCurve", 0.0}, {"AmpHoldLevel", 1.0}});
    xml.AddFields({{"AmpDecay", 0.5}, {"AmpDecayVel", 0.5}, {"AmpDecayCurve", 0.0}});
    xml.AddFields({{"AmpSustain", 1.0}, {"AmpSustainVel", 0.5}});
    xml.AddFields({{"AmpRelease", 0.16}, {"AmpReleaseVel", 0.5}, {"AmpReleaseCurve", 0.0}, {"AmpReleaseKey", 0.5}});
    xml.AddFields({{"AmpKeytrack", 0.5}, {"AmpVelSens", 0.5}, {"AmpVelCurve", 0.33}});
    xml.AddFields({{"AmpSync", 0.01}, {"AmpOverlap", 0.0}, {"AmpOneShot", 0.01}});
}

// Writes the settings of one cell. Pitch tracking is the only one read from the zone; key range,
// velocity range and sample are written by AddCell, outside this element.
void AddCellParams(MrqDocument& xml, const KvsProg& zone) {
    const auto params = xml.Tag("Params");
    xml.AddFields({{"Rank", 0}, {"Gain", 0.5}});
    xml.AddFields({{"ReleaseGain", 0.5}, {"ReleaseXFadeType", 0.5}, {"ReleaseLoudnessFollow", 0}});
    xml.AddFields({{"PitchOctave", 0.5}, {"PitchSemitone", 0.5}, {"Detune", 0.5}});
    xml.AddFields({{"Mute", 0}, {"Pitchtrack", static_cast<int>(zone.PitchTracking())}});
    xml.AddFields({{"nLoopMode", 0}, {"VariationMode", 0}, {"Delay", 0}, {"ZoneMuteGroup", 0}});
    // Channels count from 0, so the names run from ChannelGain0 to ChannelGain31.
    for (int channel = 0; channel < kChannels; ++channel) xml.AddFields({{Format("ChannelGain%d", channel), 0.5}});
    AddFilterParams(xml);
    AddAmplifierParams(xml);
    xml.AddFields({{"ZoneLevel", 0.5}, {"ZonePan", 0.5}, {"ZoneOutputBus", 0.0}});
    // Sends count from 1, and the number follows a fixed 1: the names run from ZoneSend11On to
    // ZoneSend14Level.
    for (int number = 1; number <= kSends; ++number) {
        const std::string send = Format("ZoneSend1%d", number);
        xml.AddFields({{send + "On", 0}, {send + "Pre", 0}, {send + "Level", 0}});
    }
    xml.AddFields({{"ZoneSendsOn", 1}});
}

}  // namespace

/// As the plain copy of the patch holds it.
SampleReference KvsExportMrq::ReferenceTo(const SampleFile& file) const {
    // Built from the same field name and the same Reference() as the "AudioFile" block in
    // AddAudioFiles. Change one and the other has to follow, or this text no longer matches the
    // plain file.
    return {{{.bytes = MrqDocument::FieldLine({kFileField, Reference(file)})}}};
}

/// A sample as it was written.
struct KvsExportMrq::Segment {
    // Not owned. It points to a voice of the part, which has to outlive the list of segments.
    const KvsVoice* voice;
    std::string reference;
    std::int32_t frames;
    std::string uid;  ///< by which the cells name it
};

// Writes the document in an order that later steps rely on. AddAudioFiles fills the list of
// segments, AddSegment gives each its identifier, and AddCell then refers to that identifier. If a
// sample can't be saved, it stops with false and the document is left incomplete.
bool KvsExportMrq::AddOrvaProgram(MrqDocument& xml, KvsProg& part) {
    const auto element = xml.Tag("OrvaProgram");
    xml.AddFields({{"uid", NewUid()}, {"Name", part.GetName()}, {"Polyphony", 32}});
    xml.AddFields({{"varSelectMode", 0}, {"varSelectParam", 1}, {"preloadFactor", 2}});
    xml.AddFields({{"LowKey", 0}, {"HighKey", 127}, {"outChannels", 2}});
    xml.AddFields({{"Metadata", "<!DOCTYPE DBValueMap> <DBValueMap/>"}, {"VarChannelGroups", NoChannelGroups()}});

    std::vector<Segment> segments;
    if (!AddAudioFiles(xml, part, segments)) return false;
    for (Segment& segment : segments) AddSegment(xml, segment);
    // The index of the zone's sample is its place in the list, because AddAudioFiles appends in
    // the order of the numbers. A zone whose voice is missing from that numbering would read the
    // wrong segment or go past the end.
    for (const KvsProg& zone : part.Zones()) AddCell(xml, zone, segments[zone.GetVoice()->GetSample()->GetIndex()]);

    AddDimensionDescription(xml, "Key", "True", 1);
    AddDimensionDescription(xml, "Layer", "True", 2);
    // Not used for playback; AddCell gives each cell the full range in it.
    AddDimensionDescription(xml, "Folder", "False", 2);
    AddMixer(xml);
    {
        const auto tagInfo = xml.Tag("TagInfo");
        xml.AddFields({{"uid", NewUid()}, {"status", 0}, {"baseKey", 60}, {"detune", 0}});
        for (const char* name : {"dynamicLevel", "playstyle", "instrument", "keywords", "comment", "todo", "done"}) {
            xml.AddFields({{name, ""}});
        }
    }
    xml.AddEmptyTag("Folder", {{"Name", ""}});
    return true;
}

/// Saves the samples, and appends them to `segments` in the order of their numbers.
bool KvsExportMrq::AddAudioFiles(MrqDocument& xml, KvsProg& part, std::vector<Segment>& segments) {
    // The numbers given here are the ones by which AddOrvaProgram later finds the segment of a
    // zone.
    for (KvsVoice* voice : NumberSamples(part)) {
        KvsProgress(0.0f, voice->SampleName(KvsVoice::kAllChannels, kSampleNameLength));
        const SampleFile* file = SaveSample(*voice, kSampleNameLength);
        if (!file) return false;

        // Read after SaveSample, so that length, rate and depth are those of the voice just saved.
        const KvsAudio& audio = Audio();
        // A depth of 24 bits is written as 2 and any other depth as 1. A 16-bit stereo sample of
        // 48000 frames at 44100 Hz gives "Len:48000, Freq:44100, Ch:2, SF:1, BO:0".
        const int sampleFormat = audio.BitDepth() == 24 ? 2 : 1;
        const std::string format = Format("Len:%d, Freq:%d, Ch:%d, SF:%d, BO:0", audio.SampleSize(), audio.SampleRate(),
                                          voice->ChannelCount(), sampleFormat);
        // The identifier stays empty until AddSegment sets it.
        segments.push_back({.voice = voice, .reference = Reference(*file), .frames = audio.SampleSize()});
        xml.AddBlock("AudioFile", {{kFileField, segments.back().reference}, {"Format", format}});
    }
    return true;
}

// Writes the segment that plays one audio file from start to end, and stores the new identifier in
// `segment` for the cells. That is why the parameter is not const.
void KvsExportMrq::AddSegment(MrqDocument& xml, Segment& segment) {
    const KvsVoice& voice = *segment.voice;
    const std::int32_t frames = segment.frames;

    // This identifier belongs to the element's attributes and is not kept. The one the cells use
    // is created on the next line.
    const auto element = xml.Tag("Segment", {{"uid", NewUid()}, {"local", "True"}});
    segment.uid = NewUid();
    xml.AddFields({{"uid", segment.uid}, {"Title", voice.SampleName(KvsVoice::kAllChannels, kTitleLength)}});
    xml.AddFields({{"Text", ""}, {"TextBeforeAudio", "False"}, {"Gain", 1}, {"Color", kOpaqueBlack}});
    xml.AddFields({{"Length", frames}, {"Channels", voice.ChannelCount()}});
    xml.AddFields({{"FadeinLength", 0}, {"FadeinPosition", 0}, {"FadeinType", 0}});
    xml.AddFields({{"FadeoutLength", 0}, {"FadeoutPosition", 0}, {"FadeoutType", 0}});
    xml.AddFields({{"Creation", CurrentTime()}, {"isTake", "False"}});
    xml.AddBlock("Region", {{"Filename", segment.reference}, {"Firstsample", 0}, {"Length", frames}});
    xml.AddFields({{"SampleStart", 0}, {"SampleLength", frames}, {"AttackStart", 0}, {"AttackLength", 0}});
    // The sustain takes up the whole sample, with an empty attack before it and an empty release
    // after it. For 1000 frames the sustain runs from 0 for 1000 frames, and the release starts at
    // 1000 with length 0.
    xml.AddFields({{"SustainStart", 0}, {"SustainLength", frames}, {"ReleaseStart", frames}, {"ReleaseLength", 0}});
    xml.AddBlock("TagInfo", {{"uid", NewUid()}, {"baseKey", voice.RootKey()}, {"detune", 0}});
}

// Places a segment on the keyboard. Velocity goes into the "Layer" dimension. AddSegment must have
// run for this segment, or the cell would refer to an empty identifier.
void KvsExportMrq::AddCell(MrqDocument& xml, const KvsProg& zone, const Segment& segment) {
    const auto element = xml.Tag("Cell");
    xml.AddFields({{"uid", NewUid()}});
    AddDimension(xml, "Key", zone.GetKeyRange());
    AddDimension(xml, "Layer", zone.GetVelRange());
    AddDimension(xml, "Folder", {0, 127});
    xml.AddFields({{"Segment", segment.uid}});
    AddCellParams(xml, zone);
}

// Writes a neutral mixer that takes nothing from the part. The scopes close in reverse order of
// declaration, so the configuration ends before the mixer, and each strip ends with its pass of
// the loop.
void KvsExportMrq::AddMixer(MrqDocument& xml) {
    const auto mixer = xml.Tag("Mixer");
    xml.AddFields({{"uid", NewUid()}});
    const auto config = xml.Tag("MixerConfig");
    xml.AddFields({{"gainpreset", "0,0,0"}, {"playbackGain", 1}, {"enableDelays", "False"}});
    for (int channel = 0; channel < kChannels; ++channel) {
        const auto strip = xml.Tag(Format("Channel%d", channel));
        xml.AddFields({{"name", ""}, {"gain", 1}, {"panLR", 0}, {"panFB", 0}, {"panLaw", 1}});
        xml.AddFields({{"mute", "False"}, {"solo", "False"}, {"delay", 0}, {"chmask", channel}, {"linkGroup", -1}});
    }
}

/// The bytes of a new identifier, in groups of 8, 4, 4, 4 and 12 hexadecimal digits.
std::string KvsExportMrq::NewUid() {
    std::string text;
    // The lowest byte of a word comes first: 0x12345678 becomes "78563412". Four words give the 32
    // digits.
    for (const std::uint32_t word : CreateGuid().words) {
        for (const int shift : {0, 8, 16, 24}) text += Format("%02X", (word >> shift) & 0xFF);
    }
    // The positions count the dashes already inserted, so they must be in ascending order. The
    // finished text has 36 characters.
    for (const int position : {8, 13, 18, 23}) text.insert(position, "-");
    return text;
}

}  // namespace vorlane
