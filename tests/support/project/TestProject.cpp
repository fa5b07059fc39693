/*
 * Puts takes into a project as if they had been recorded: the signal is encoded in the project's
 * format, wrapped in a WAV file and written to the sample's path, and the sample record is filled
 * to match. `RecordTones` goes through `RecordAll` and `Record` to `RecordFrames`, which does the
 * writing. Map the cells and choose `settings.audio` before recording, because both are read at
 * that time.
 */
#include "support/project/TestProject.h"

#include <algorithm>

#include "fileio/Pcm.h"
#include "support/Bytes.h"
#include "support/Files.h"

namespace vorlane::test {
namespace {

/// The recorder's layout: "fmt ", a "smpl" chunk with the key and no loop, then the audio.
std::string WavFile(const VlpSamp& sample, std::string_view audio) {
    // WAV marks floating-point samples with 3 and integer samples with 1.
    const int formatTag = sample.bits == 32 ? 3 : 1;
    Bytes format;
    format.I16(formatTag).I16(sample.channels).I32(sample.rate).I32(sample.rate * sample.BytesPerFrame());
    format.I16(sample.BytesPerFrame()).I16(sample.bits);
    // The period is in nanoseconds, 22675 at 44100 Hz, and the zeros at the end take in the loop
    // count.
    const Bytes sampler = Bytes().Zeros(8).I32(1'000'000'000 / sample.rate).I32(sample.GetKey()).Zeros(20);
    const Bytes form = Bytes().Raw("WAVE").Chunk("fmt ", format).Chunk("smpl", sampler).Chunk("data", audio);
    return Bytes().Chunk("RIFF", form).Get();
}

}  // namespace

TestProject::TestProject(const std::string& name) {
    // `directory_` is made after the base class, so the project cannot be created in it before the
    // body runs.
    Create(directory_ / (name + ".vlp"));
}

void TestProject::Map(const std::vector<int>& keys, const std::vector<int>& velocities) {
    NoteClear();
    VeloClear();
    for (const int key : keys) {
        SetKeyRange(std::min(GetLoKey(), key), std::max(GetHiKey(), key));
        SetNote(key, true);
    }
    for (const int velocity : velocities) SetVelo(velocity, true);
    UpdateKeyRange();
    UpdateVelRange();
}

VlpSamp& TestProject::RecordFrames(VlpProg& program, int key, int velocity, std::span<const float> interleaved) {
    VlpSamp& sample = program.GetSample(key, velocity);
    const std::string path = program.SamplePath(key, velocity);
    sample.BeginTake(path);
    // The encoding and `WavFile` take the format from the record, so it is set before them.
    sample.bits = settings.audio.bits;
    sample.rate = settings.audio.sampleRate;
    sample.channels = settings.audio.channels;

    std::vector<std::uint8_t> audio(interleaved.size() * sample.GetPcmFormat().BytesPerSample());
    EncodePcm(interleaved, sample.GetPcmFormat(), audio);
    const std::string file = WavFile(sample, std::string(audio.begin(), audio.end()));
    WriteFile(path, file);

    const auto peak = [&](int channel) {
        return static_cast<float>(Peak(Channel(interleaved, channel, sample.channels)));
    };
    sample.SetPeak(peak(0), sample.channels == 2 ? peak(1) : 0);
    sample.dataOffset = static_cast<std::int32_t>(file.size() - audio.size());
    // The size counts frames: 88200 stereo values are 44100.
    sample.SetSize(static_cast<std::int32_t>(interleaved.size()) / sample.channels);
    return sample;
}

VlpSamp& TestProject::Record(VlpProg& program, int key, int velocity, std::span<const float> signal) {
    if (settings.audio.channels == 1) return RecordFrames(program, key, velocity, signal);
    return RecordFrames(program, key, velocity, Interleave(signal, signal));
}

void TestProject::RecordAll(VlpProg& program, const std::function<Signal(int key, int velocity)>& source) {
    for (const auto [key, velocity] : Cells()) Record(program, key, velocity, source(key, velocity));
}

void TestProject::RecordTones(VlpProg& program, int frames) {
    RecordAll(program, [&](int key, int velocity) {
        // The product comes first and is floating-point, so dividing by 127 does not truncate:
        // velocity 64 gives about 0.4.
        return Sine(KeyFrequency(key), settings.audio.sampleRate, frames, 0.8 * velocity / 127);
    });
}

}  // namespace vorlane::test
