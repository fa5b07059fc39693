// The patch and its parts. The document inside a part is written by KvsExportMrqProgram.cpp.

#include "export/KvsExportMrq.h"

#include <algorithm>

#include "export/GroupTrigger.h"
#include "export/MrqPacker.h"

namespace vorlane {
namespace {

/// The settings of a modulator that does nothing.
constexpr std::string_view kModData =
    "010021040003000000000000000000000000803E0000803F0000403F000080BF0000803F00000000";

constexpr std::string_view kMetaData =
    "<!DOCTYPE DBValueMap>\n"
    "<DBValueMap>\n"
    " <keywords></keywords>\n"
    " <category></category>\n"
    " <manufacturer></manufacturer>\n"
    "</DBValueMap>\n";

// Returns the low key of the part's first key switch dimension. A part that has none, such as one
// switched by something else, gets key 24.
int FirstSwitchKey(const KvsProg& part) {
    constexpr int kDefaultKey = 24;
    // Kept in a named vector, because the iterator from find has to point into a container that
    // still exists at the return.
    const std::vector<KvsDim> dims = part.Dims();
    const auto keySwitch = std::ranges::find(dims, KvsDim::kKeySwitch, &KvsDim::type);
    return keySwitch != dims.end() ? keySwitch->low : kDefaultKey;
}

// Converts the envelope to Marquent's units and takes the rate of its last segment. A null
// envelope gives 0. The index is counted on the envelope before conversion, so the conversion has
// to keep the number of segments.
float ReleaseKnob(const KvsEnv* env) {
    return env ? env->WithDestination(KvsEnvUnit::kMarquent).SegmentRate(env->SegmentCount() - 1) : 0.0f;
}

void AddPartSettings(MrqDocument& patch, const KvsProg& part) {
    patch.AddFields({{"Rank", 0.5},
                     {"ReleaseLoudnessFollow", 0.5},
                     {"Mute", 1},
                     {"Pitchtrack", 1},
                     {"VariationMode", "Never"},
                     {"Delay", 0.5},
                     {"ZoneMuteGroup", 4}});
    patch.AddFields({{"FilterMode", "Zone"},
                     {"Cutoff", 0.5},
                     {"Resonance", 0.5},
                     {"FilterRootKey", 127},
                     {"FilterEnvDepth", 0.5},
                     {"FilterEnvPolarity", "Zone"}});
    for (const char* name :
         {"FiltInitLevel", "FiltAttack", "FiltAttackLevel", "FiltHold", "FiltHoldCurve", "FiltHoldLevel",
          "FiltDecayCurve", "FiltSustain", "FiltReleaseCurve", "FiltVelSens", "FiltVelCurve"}) {
        patch.AddFields({{name, 0.5}});
    }
    patch.AddFields({{"FiltSync", "Zone"}});
    patch.AddFields({{"AmpLevel", 0.5}, {"AmpRootKey", 127}, {"AmpInitLevel", 0.5}, {"AmpAttackLevel", 0.5}});
    patch.AddFields({{"AmpHold", 1.0}, {"AmpHoldCurve", 0.5}, {"AmpHoldLevel", 0.5}});
    patch.AddFields({{"AmpDecay", 0.0}, {"AmpDecayCurve", 0.707}});
    // The release is the one setting here that comes from the part; the others are constants.
    patch.AddFields({{"AmpRelease", ReleaseKnob(part.GetEnvAmp())}, {"AmpReleaseCurve", 0.25}});
    patch.AddFields({{"AmpVelSens", 1.0}, {"AmpVelCurve", "Cubed"}});
    patch.AddFields({{"AmpSync", "On"}, {"AmpOverlap", 0.5}, {"AmpOneShot", "Zone"}, {"Preload", 1}});
}

}  // namespace

bool KvsExportMrq::OnConvert(KvsBank& bank) {
    return ConvertPrograms(bank, [this](KvsProg& program) { return SaveProg(program); });
}

bool KvsExportMrq::SaveProg(KvsProg& program) {
    program.Flatten();
    // Splits by amplifier envelope as well as by dimension, so that a part has a single envelope
    // for AddPartSettings to read.
    program.SplitByGroup(KvsProg::kByDims | KvsProg::kByEnvAmp, kEnvelopeTolerance);

    // Both files are open while AddPatch runs, because AddMultiSampleData writes plain text in the
    // middle of the patch. The result of AddPatch is handed back through both callbacks.
    return WriteFile(patchFile_, "patch", std::endian::little, [&] {
        MrqDocument patch(patchFile_);
        return WriteFile(plainFile_, "xml", std::endian::little, [&] { return AddPatch(patch, program); });
    });
}

bool KvsExportMrq::AddPatch(MrqDocument& patch, KvsProg& program) {
    const bool switched = program.HasDim();
    const auto element = patch.Tag("Y4Patch", {{"Version", 1}});
    for (KvsProg& part : program.Children()) {
        if (!AddY4Part(patch, part, switched)) return false;
    }

    patch.AddFields({{"MidiChannel", 1}, {"MasterVolume", 1.0}, {"AutomationChannel", "B"}});
    if (switched) patch.AddFields({{"KeyswitchStartNote", FirstSwitchKey(*program.GetChild())}});
    patch.AddFields({{"Mod1Data", kModData}, {"Mod2Data", kModData}, {"Name", program.GetName()}});
    {
        // The inner braces close this element before the assignments that follow.
        const auto metaData = patch.Tag("MetaData");
        patch.AddContent(kMetaData);
    }
    // Numbers count from 1 and match the "Keyswitch" sources that AddY4Part writes. Three parts
    // give Keyswitch1 to Keyswitch3, named Program1 to Program3. An unswitched program gets none.
    for (int number = 1; switched && number <= program.ChildCount(); ++number) {
        patch.AddEmptyTag("Y4Assign",
                          {{"Source", Format("Keyswitch%d", number)}, {"Name", Format("Program%d", number)}});
    }
    return true;
}

bool KvsExportMrq::AddY4Part(MrqDocument& patch, KvsProg& part, bool switched) {
    const int number = part.GetPosition() + 1;
    const bool first = number == 1;
    // Must come before AddMultiSampleData, because AddOrvaProgram writes this name into the inner
    // document too. Position 0 becomes "Group#1".
    part.SetName(Format("Group#%d", number));

    const auto element = patch.Tag("Y4Part", {{"Type", "TrelSampler"}, {"Name", part.GetName()}});
    AddPartSettings(patch, part);
    if (!first) patch.AddFields({{"MidiMute", 0}});
    if (!AddMultiSampleData(patch, part)) return false;
    patch.AddFields({{"Mod3Data", kModData}, {"Mod4Data", kModData}});
    if (switched) {
        // Ties the part's MIDI mute to the switch with the part's own number. Of three parts, the
        // first gets the source value 1.0 and the other two get 0.0.
        patch.AddEmptyTag("Y4Assign", {{"Source", Format("Keyswitch%d", number)},
                                       {"Dest", "MidiMute"},
                                       {"Mode", "Current"},
                                       {"SourceValue", first ? "1.0" : "0.0"}});
    }
    return true;
}

bool KvsExportMrq::AddMultiSampleData(MrqDocument& patch, KvsProg& part) {
    MrqPacker packer(InstrumentPath("patch"));
    // Writes go to the packer, and as plain text to the file that SaveProg holds open.
    MrqDocument inner(packer, &plainFile_);
    if (!AddOrvaProgram(inner, part)) return false;
    // AddOrvaProgram closes its tags as it returns, so the document is complete when the packer
    // finishes. The result is text and fits in one field of the patch.
    const std::optional<std::string> packed = packer.Finish();
    if (!packed) return Fail(packer.GetError());
    patch.AddFields({{"MultiSampleData", *packed}});
    return true;
}

}  // namespace vorlane
