#include "support/export/SmallBank.h"

#include "support/Bytes.h"
#include "support/Files.h"

namespace vorlane::test {
namespace {

constexpr int kRate = 44100;

void ExpectWave(const std::string& path, int rootKey, int frames) {
    SCOPED_TRACE(path);
    ByteReader file(ReadFile(path));
    ByteReader form = file.Chunk("RIFF");
    EXPECT_EQ(form.Raw(4), "WAVE");

    Bytes format;
    format.I16(1);          // integer PCM
    format.I16(1);          // channels
    format.I32(kRate);      // frames a second
    format.I32(kRate * 2);  // bytes a second
    format.I16(2);          // bytes a frame
    format.I16(16);         // bits
    ByteReader formatChunk = form.Chunk("fmt ");
    EXPECT_EQ(formatChunk.Raw(formatChunk.Remaining()), format.Get());

    Bytes sampler;
    sampler.I32(0);                      // manufacturer
    sampler.I32(0);                      // product
    sampler.I32(1'000'000'000 / kRate);  // sample period in nanoseconds: 22675
    sampler.I32(rootKey);                // MIDI unity note
    sampler.I32(0);                      // pitch fraction
    sampler.I32(0);                      // SMPTE format
    sampler.I32(0);                      // SMPTE offset
    sampler.I32(0);                      // loops: the instrument file holds them
    sampler.I32(0);                      // sampler data
    ByteReader samplerChunk = form.Chunk("smpl");
    EXPECT_EQ(samplerChunk.Raw(samplerChunk.Remaining()), sampler.Get());

    EXPECT_EQ(form.Chunk("data").Remaining(), 2u * frames);
    EXPECT_TRUE(PassesSndfileInfo(path));
}

}  // namespace

void FillSmallBank(TestExport& project) {
    project.settings.audio.sampleRate = kRate;
    project.settings.audio.bits = 16;
    project.settings.audio.channels = 1;
    project.Map({48, 64}, {63, 127});
    VlpProg& program = project.Program();
    program.SetAttack(12'000);
    program.SetRelease(30'000);
    project.Record(program, 48, 63, Sine(KeyFrequency(48), kRate, 12));
    project.Record(program, 64, 127, Sine(KeyFrequency(64), kRate, 20)).SetLoop(4, 15, LoopMode::kForward);
    project.FillBank();

    // The mapping gives a zone to every key at every velocity: keep 48 at 63 and 64 at 127.
    KvsProg& piano = *project.bank.GetProgram(0);
    piano.GetChild(2)->Detach();
    piano.GetChild(1)->Detach();
    piano.SetVelRange(0, 127);  // as other sources of a model may have it

    KvsProg& plain = *piano.GetChild(0);
    plain.SetKeyRange(40, 55);
    plain.SetVelRange(0, 63);
    plain.SetTuno(1234);
    plain.SetPano(0.25f);

    KvsProg& looped = *piano.GetChild(1);
    looped.SetKeyRange(56, 72);
    looped.SetVelRange(64, 127);
    looped.SetTuno(-160);
    looped.GetVoice()->OverrideTuno(-70);
    looped.SetPano(-0.5f);
    looped.SetPitchBend(7, 7);
    looped.SetPitchTracking(0.5f);
    KvsEnv& env = looped.CreateEnv(KvsEnvUnit::kPlain, KvsEnvType::kAmplitude);
    env.AddSegmentRL(KvsSegmentType::kAttack, 0.005f, 1.0f);
    env.AddSegmentRL(KvsSegmentType::kDecay, 20.0f, 0.5f);
    env.AddSegmentRL(KvsSegmentType::kRelease, 45.0f, 0.0f);
}

void ExpectSmallBankWaves(const TestExport& project) {
    ExpectWave(project.Out("Samples/Piano63_c2.wav"), 48, 12);
    ExpectWave(project.Out("Samples/Piano127_e3.wav"), 64, 16);
}

}  // namespace vorlane::test
