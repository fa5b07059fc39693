/*
 * Sets up projects of test tones, converts them with an exporter and reads the WAV files back.
 * RecordZones records the samples and returns what an exported file should say of them; after
 * that, the programs can be joined into a switched instrument. FillBank has to come before
 * Convert, which writes the bank as it stands, and Export does both.
 */
#include "support/export/TestExport.h"

#include <filesystem>
#include <ostream>
#include <stdexcept>

#include "export/KvsAudioVorlane.h"
#include "fileio/Pcm.h"
#include "support/Bytes.h"
#include "support/Files.h"

namespace vorlane::test {
namespace {

constexpr std::size_t kPoolBytes = 1 << 20;

// Throws instead of using an assertion, so that a constructor can stop halfway.
void Require(bool condition, const std::string& path) {
    if (!condition) throw std::runtime_error(path + " is malformed");
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const ZoneFacts& zone) {
    return stream << "keys " << zone.keys.low << ".." << zone.keys.high << ", velocities " << zone.velocities.low
                  << ".." << zone.velocities.high << ", root " << zone.rootKey << ", " << zone.frames
                  << " frames, loop " << zone.loopStart << ".." << zone.loopEnd;
}

TestExport::TestExport(const std::string& name) : TestProject(name), destination(Folder() / "out") {
    settings.levels = {.normalize = 0, .compress = 0, .fadeInFrames = 0};
    std::filesystem::create_directory(destination);
    if (!pool.SetSize(kPoolBytes)) throw std::bad_alloc();
}

std::vector<ZoneFacts> TestExport::RecordZones(VlpProg& program) {
    if (SampleCount() == 0) Map({48, 60}, {63, 127});
    std::vector<ZoneFacts> zones;
    // Velocities on the outside and keys on the inside give the zone order that callers compare
    // with.
    for (int velocity = GetNextVel(-1); velocity >= 0; velocity = GetNextVel(velocity)) {
        for (int key = GetNextKey(-1); key >= 0; key = GetNextKey(key)) {
            // The count goes on from call to call, which keeps the lengths distinct across
            // programs.
            const int number = recordedZones_++;
            const auto [lowKey, highKey] = program.GetKeyRange(key);
            const auto [lowVelocity, highVelocity] = program.GetVelRange(velocity);
            // Velocity 0 is left out of the lowest range, since MIDI reads a note-on with it as a
            // note-off.
            ZoneFacts zone{{lowKey, highKey}, {std::max(lowVelocity, 1), highVelocity}, key, 3000 + 10 * number};

            const Signal tone = Sine(KeyFrequency(key), settings.audio.sampleRate, zone.frames, 0.8 * velocity / 127);
            VlpSamp& sample = Record(program, key, velocity, tone);
            // Sample 1 is recorded with 3010 frames and loops over 501..3005. The export ends with
            // the loop, so 3006 frames are expected. The tone above has to be made first, while
            // the zone still holds the full length.
            if (number % 2 == 1) {
                zone.loopStart = 500 + number;
                zone.loopEnd = zone.frames - 5;
                zone.frames = zone.loopEnd + 1;
                sample.SetLoop(zone.loopStart, zone.loopEnd, LoopMode::kForward);
            }
            zones.push_back(zone);
        }
    }
    return zones;
}

void TestExport::SwitchByKey(int lowKey) {
    JoinPrograms();
    GetInstrument().SetLoKey(lowKey);
}

void TestExport::SwitchByController(int controller) {
    JoinPrograms();
    GetInstrument().SetControl(controller);
}

void TestExport::JoinPrograms() {
    GetInstrument().Clear();
    GetInstrument().SetName("Switched");
    // Takes in the programs that exist now; one added later needs another join.
    for (int index = 0; index < ProgramCount(); ++index) GetInstrument().AddProgram(index);
}

void TestExport::FillBank() {
    // Drops changes made to the bank by hand, so tests that make some call Convert afterwards, not
    // Export.
    bank.ResetAll();
    if (GetInstrument().ProgramCount() > 1) {
        bank.AddInstrument(GetInstrument());
        return;
    }
    for (int index = 0; index < ProgramCount(); ++index) bank.AddProgram(Program(index));
    if (ProgramCount() > 1) bank.SetName(GetName());
}

testing::AssertionResult TestExport::Convert(KvsExport& writer) {
    KvsAudioVorlane audio(*this, pool);
    audio.SetMaxRate(maxRate);
    audio.SetMaxBits(maxBits);
    writer.SetSoftware("Vorlane");
    writer.SetKvsAudio(&audio);
    writer.SetProgramPath(destination);
    writer.SetSamplePath(sampleDestination.empty() ? destination : sampleDestination, sampleFolder);
    const bool written = writer.Convert(bank);
    // The audio object ends with this function but the writer lives on, so it must not keep the
    // pointer.
    writer.SetKvsAudio(nullptr);
    return testing::AssertionResult(written) << writer.GetError();
}

testing::AssertionResult TestExport::Export(KvsExport& writer) {
    FillBank();
    return Convert(writer);
}

// Expects the chunks in the order fmt, smpl, data, LIST, with nothing after them.
WaveFile::WaveFile(const std::string& path) {
    ByteReader file(ReadFile(path));
    Require(!file.AtEnd(), path);
    ByteReader form = file.Chunk("RIFF");
    Require(form.Raw(4) == "WAVE", path);

    ByteReader format = form.Chunk("fmt ");
    channels = format.Skip(2).U16();
    rate = format.I32();
    bits = format.Skip(6).U16();
    rootKey = form.Chunk("smpl").Skip(12).I32();
    ByteReader data = form.Chunk("data");
    const std::size_t dataSize = data.Remaining();
    samples = DecodeSamples(data.Raw(dataSize), bits);
    // RIFF chunks are padded to an even size. 3001 mono frames of 24 bits are 9003 bytes, so one
    // zero follows; the byte is read only when the size is odd.
    Require(dataSize % 2 == 0 || form.U8() == 0, path);  // the pad byte
    Require(form.Chunk("LIST").Raw(4) == "INFO" && form.AtEnd() && file.AtEnd(), path);
}

Signal DecodeSamples(std::string_view bytes, int bits) {
    const std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    // At 24 bits, 9000 bytes make 3000 samples. The depth must be at least 8, as it becomes the
    // divisor.
    Signal samples(raw.size() / (bits / 8));
    DecodePcm(raw, {bits}, samples);
    return samples;
}

}  // namespace vorlane::test
