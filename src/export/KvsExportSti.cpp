#include "export/KvsExportSti.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "export/Fields.h"
#include "util/Units.h"

namespace vorlane {
namespace {

constexpr int kBits = 16;
constexpr int kMaxLayers = 8;
constexpr std::uint8_t kNoKeyGroup = 255;
constexpr int kNoLoop = -1;
constexpr int kProgramNameLength = 120;
constexpr int kSampleNameLength = 64;

constexpr int kKeyGroupBytes = 256;
constexpr int kSettingsBytes = 224;
constexpr int kZoneBytes = 32;

struct Envelope {
    float attack = 0;
    float decay = 0;
    float sustainLevel = 1;
    float release = 1.2f;
};

Envelope EnvelopeOf(const KvsProg& program) {
    if (!program.GetEnvAmp()) return {};
    const KvsEnv env = program.GetEnvAmp()->WithDestination(KvsEnvUnit::kSampleTank);
    return {.attack = env.SegmentRateByType(KvsSegmentType::kAttack),
            .decay = env.SegmentRateByType(KvsSegmentType::kDecay),
            .sustainLevel = env.SegmentLevelByType(KvsSegmentType::kRelease),
            .release = env.SegmentRateByType(KvsSegmentType::kRelease)};
}

}  // namespace

bool KvsExportSti::OnConvert(KvsBank& bank) {
    return ConvertPrograms(bank, [this](KvsProg& program) { return SaveStiProg(program); });
}

bool KvsExportSti::SaveStiProg(KvsProg& program) {
    program.Flatten();
    program.SplitByKey(true);
    program.SplitByVel(true);
    const std::vector<KvsVoice*> voices = NumberSamples(program);
    return CheckKeyGroups(program) && MeasureAudio(voices) && SaveHeader() && SaveWaves(voices) &&
           SaveInstrument(program, static_cast<int>(voices.size()));
}

bool KvsExportSti::CheckKeyGroups(const KvsProg& program) {
    int layers = 0;
    for (const KvsProg& group : program.Children()) layers = std::max(layers, group.ChildCount());
    return CheckLimit(layers, kMaxLayers, "velocity layers") &&
           CheckLimit(program.ChildCount(), kNoKeyGroup, "key ranges");
}

bool KvsExportSti::MeasureAudio(const std::vector<KvsVoice*>& voices) {
    waveBytes_ = 0;
    for (const KvsVoice* voice : voices) {
        if (!LoadVoice(*voice)) return false;
        waveBytes_ += Audio().DataSize(kBits);
    }
    return CheckLimit(waveBytes_, std::numeric_limits<std::int32_t>::max(), "bytes");
}

bool KvsExportSti::SaveHeader() {
    return WriteFile(riff_, "sth", std::endian::little, [this] {
        const t_guid id = CreateGuid();
        AddCString(riff_, "STH");
        AddShorts(riff_, {0x1234, 1, 0});
        AddLongs(riff_, {id.words[0], id.words[1]});
        riff_.AddDummy(64 + 12);
        AddFloats(riff_, {64, 64, 127, 64});
        for (int effect = 0; effect < 4; ++effect) {
            AddLongs(riff_, {0, 0, -1});
            AddFloats(riff_, {64, 64, 64, 64, 0});
        }
        riff_.AddDummy(1024);
        riff_.AddString("##AKAI##", 48);
        riff_.AddDummy(208);
        // The four knobs, by their long and their short names.
        for (const char* name : {"Attack time", "Release time", "Filter freq", "Fine Tuning"})
            riff_.AddString(name, 64);
        for (const char* name : {"Attack", "Release", "Cutoff", "Tuning"}) riff_.AddString(name, 32);
        riff_.AddDummy(1024);
        return true;
    });
}

bool KvsExportSti::SaveWaves(const std::vector<KvsVoice*>& voices) {
    return WriteFile(riff_, "stw", std::endian::little, [&] {
        for (std::size_t done = 0; KvsVoice * voice : voices) {
            KvsProgress(done++, voices.size(), voice->SampleName(KvsVoice::kAllChannels, kSampleNameLength));
            if (!LoadVoice(*voice) || !WriteAudio(riff_, KvsAudio::kAllChannels, kBits)) return false;
            voice->SetSaved(true);
        }
        return true;
    });
}

bool KvsExportSti::SaveInstrument(const KvsProg& program, int sampleCount) {
    const int groupCount = program.ChildCount();
    const int bodyBytes = groupCount * kKeyGroupBytes + kSettingsBytes + program.ZoneCount() * kZoneBytes;
    return WriteFile(riff_, "sti", std::endian::little, [&] {
        riff_.Print("I1TS");
        AddShorts(riff_, {257, 0});
        riff_.AddString(program.GetName(), kProgramNameLength);
        riff_.AddDummy(8);
        AddLongs(riff_, {sampleCount, 1, groupCount, waveBytes_, bodyBytes});
        AddKeyMap(program);
        riff_.AddDummy(20);

        for (const KvsProg& group : program.Children()) AddKeyGroup(group);
        AddSettings(program);
        return std::ranges::all_of(program.Zones(), [this](const KvsProg& zone) { return AddZone(zone); });
    });
}

void KvsExportSti::AddKeyMap(const KvsProg& program) {
    std::array<std::uint8_t, kMidiValues> groupOfKey;
    groupOfKey.fill(kNoKeyGroup);
    for (const KvsProg& group : program.Children()) {
        const KvsRange keys = group.GetKeyRange();
        for (int key = keys.low; key <= std::min(keys.high, kMidiValues - 1); ++key)
            groupOfKey[key] = group.GetPosition();
    }
    riff_.AddByteArray(groupOfKey.data(), groupOfKey.size());
}

void KvsExportSti::AddKeyGroup(const KvsProg& group) {
    const int layers = group.ChildCount();
    const auto voiceOf = [](const KvsProg& layer) { return layer.GetChild()->GetVoice(); };

    AddLongs(riff_, {-1, layers});
    for (const KvsProg& layer : group.Children()) riff_.AddLong(layer.GetVelRange().high);
    RepeatLong(riff_, kMaxLayers - layers, 0);
    AddLongs(riff_, {1});
    for (const KvsProg& layer : group.Children()) riff_.AddLong(voiceOf(layer)->GetSample()->GetIndex() + 1);
    RepeatLong(riff_, kMaxLayers - layers, 0);
    riff_.AddDummy(32 + 64 + 64);
    AddFloats(riff_, {0, 0, 0.5f});
    AddLongs(riff_, {voiceOf(*group.GetChild(layers - 1))->RootKey(), 0});
}

void KvsExportSti::AddSettings(const KvsProg& program) {
    constexpr float kSilentLevel = 0.00001f;
    const Envelope envelope = EnvelopeOf(program);
    const float sustain = 0.2f * std::log10(std::max(envelope.sustainLevel, kSilentLevel));

    AddFloats(riff_, {0, 1, 0, 0, 0, 0});
    AddFloats(riff_, {0, 20000, 0});  // an open filter
    AddLongs(riff_, {0, 0, 1});
    AddFloats(riff_, {envelope.attack, 0, envelope.decay, sustain, envelope.release});
    AddFloats(riff_, {0, 0, 5, 0, 0.8f});  // the second envelope
    AddLongs(riff_, {0});
    AddFloats(riff_, {3, 0, 0.1f});
    AddLongs(riff_, {0, 0, 0, 0, 3, 3});

    // Three routes of two codes, an amount and padding, and an empty one.
    AddLongs(riff_, {4, 3});
    AddFloats(riff_, {96, 0, 0, 0});
    AddLongs(riff_, {1, 3});
    AddFloats(riff_, {26.6f, 0, 0, 0});
    AddLongs(riff_, {6, 0});
    AddFloats(riff_, {1, 0, 0, 0});
    riff_.AddDummy(24);
}

bool KvsExportSti::AddZone(const KvsProg& zone) {
    const KvsAudio* audio = LoadVoice(*zone.GetVoice());
    if (!audio) return false;
    AddLongs(riff_, {0, audio->ChannelCount(), audio->SampleRate(), audio->DataSize(kBits)});
    AddLongs(riff_, {audio->SampleEnd(), audio->IsLooped() ? audio->LoopStart() : kNoLoop, 0, 0});
    return true;
}

}  // namespace vorlane
