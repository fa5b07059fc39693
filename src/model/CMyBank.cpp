/*
 * Turns the recording project's programs and instruments into the tree of KvsProg nodes that the
 * bank holds. Each mapped cell of a program becomes a zone with one voice, and its sample is
 * created in the folder that ProjectFolder finds or makes. The samples enter the bank at once,
 * while the returned node stays with the caller until it is added. An instrument is built from the
 * same conversion, program by program, so one that it lists twice also gets its samples created
 * twice.
 */
#include "model/CMyBank.h"

#include "project/MyProject.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr float kDecaySeconds = 0.5f;

KvsPlay PlayModeOf(LoopMode mode) {
    switch (mode) {
        case LoopMode::kForward: return KvsPlay::kForward;
        case LoopMode::kForwardRelease: return KvsPlay::kForwardRelease;
        case LoopMode::kAlternate: return KvsPlay::kAlternate;
        default: return KvsPlay::kNoLoop;
    }
}

float Seconds(std::int32_t milliseconds) {
    return static_cast<float>(milliseconds) / kMillisecondsPerSecond;
}

// The decay runs from 1 to 1 for half a second, so the level holds until the release, which starts
// at 1 and falls to 0. An attack below 10 ms is stored as instant.
void AddEnvelope(KvsProg& node, const VlpProg& program) {
    KvsEnv& env = node.CreateEnv(KvsEnvUnit::kPlain, KvsEnvType::kAmplitude);
    env.AddSegmentRL(KvsSegmentType::kAttack, Seconds(program.GetAttack()), 1.0f);
    env.AddSegmentRL(KvsSegmentType::kDecay, kDecaySeconds, 1.0f);
    env.AddSegmentRL(KvsSegmentType::kRelease, Seconds(program.GetRelease()), 0.0f);
}

KvsSamp& AddSample(KvsFolder& folder, std::string_view name, VlpSamp& recorded) {
    KvsSamp& sample = folder.CreateSample();
    sample.SetFileName(name, "wav");
    sample.SetParameter(recorded.rate, recorded.bits, recorded.channels);
    sample.SetSize(recorded.GetSize(), recorded.GetSampleStart(), recorded.GetSampleEnd());
    sample.SetLoop(recorded.GetLoopStart(), recorded.GetLoopEnd());
    sample.SetPlayMode(PlayModeOf(recorded.GetLoopMode()));
    sample.SetPitch(recorded.GetKey());
    sample.SetUserData(&recorded);
    return sample;
}

/// The ranges of the project's own mapping may be out of date, and are the UI thread's to update.
CMapping MappingWithRanges(const VlpProg& program) {
    CMapping mapping = program.GetMapping();
    mapping.UpdateKeyRange();
    mapping.UpdateVelRange();
    return mapping;
}

}  // namespace

std::unique_ptr<KvsProg> CMyBank::NewKvsProg(VlpProg& program) {
    const CMapping mapping = MappingWithRanges(program);
    KvsFolder& folder = ProjectFolder();

    auto node = std::make_unique<KvsProg>(program.GetName());
    AddEnvelope(*node, program);
    node->SetKeyRange(mapping.GetLoKey(), mapping.GetHiKey());
    node->SetVelRange(kLowestVelocity, kHighestVelocity);

    // Two mapped velocities and three mapped keys give six zones, and six new samples in the
    // folder.
    for (const int velocity : mapping.Velocities()) {
        const CMapping::Range velocities = mapping.GetVelRange(velocity);
        for (const int key : mapping.Keys()) {
            const CMapping::Range keys = mapping.GetKeyRange(key);
            KvsProg& zone = node->CreateProgram(program.SampleName(key, velocity));
            zone.SetKeyRange(keys.low, keys.high);
            zone.SetVelRange(velocities.low, velocities.high);
            zone.CreateVoice().AddSample(AddSample(folder, zone.GetName(), program.GetSample(key, velocity)));
        }
    }
    return node;
}

std::unique_ptr<KvsProg> CMyBank::NewKvsProg(MyInst& instrument) {
    auto top = std::make_unique<KvsProg>(instrument.GetName());
    for (int position = 0; position < instrument.ProgramCount(); ++position) {
        VlpProg* program = project_.GetProgram(instrument.GetProgram(position));
        // A position whose program is missing adds no child, so child numbers can fall behind
        // positions; the range below is still read by position.
        if (!program) continue;
        KvsProg& child = top->AddChild(NewKvsProg(*program));
        const auto [low, high] = instrument.GetRange(position);
        if (instrument.GetControl() == MyInst::kUnused) {
            child.AddKeySwitch(low, high);
        } else {
            child.AddControlSwitch(instrument.GetControl(), low, high);
        }
    }
    return top;
}

// Looking first keeps repeated conversions in one folder instead of adding another of the same
// path.
KvsFolder& CMyBank::ProjectFolder() {
    const std::string& path = project_.SampleDir().GetPath();
    KvsFolder* folder = GetSampleFolder(path);
    return folder ? *folder : CreateSampleFolder(path);
}

}  // namespace vorlane
