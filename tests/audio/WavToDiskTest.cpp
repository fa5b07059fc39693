/*
 * Checks the WAV writer by comparing its files with bytes built here by hand, by having
 * sndfile-info read them, and by making it fail. A take goes through Open, Write and Close, and
 * the file under the final name changes only when Close succeeds. The tests therefore look at the
 * folder as well as the file, to see that no unfinished take stays behind.
 */
#include <cmath>
#include <optional>

#include <gmock/gmock.h>

#include "audio/WavToDisk.h"
#include "support/Bytes.h"
#include "support/FailingReads.h"
#include "support/Files.h"
#include "support/Signals.h"
#include "support/TempDir.h"
#include "support/project/TestProject.h"
#include "util/Text.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;

// Builds the expected file. The audio starts at 12 + 24 + 44 + 8 = 88 bytes when the format chunk
// holds 16 bytes, and at 90 when it holds 18.
std::string WavFile(const Bytes& format, int samplePeriod, int key, const Bytes& data) {
    // The sample period is in nanoseconds, rounded down: 1000000000 / 44100 gives 22675.
    const Bytes sampler = Bytes().Zeros(8).I32(samplePeriod).I32(key).Zeros(20);
    Bytes form = Bytes().Raw("WAVE").Chunk("fmt ", format).Chunk("smpl", sampler).Chunk("data", data);
    // Added after the data chunk is built, so the RIFF size counts the pad byte and the data size
    // does not.
    form.Zeros(data.Get().size() % 2);  // the pad byte
    return Bytes().Chunk("RIFF", form).Get();
}

// XORs the first 256 bytes as 32-bit words. A shorter file is filled up with zeros, which leave
// the sum as it is.
std::uint32_t Checksum(std::string file) {
    file.resize(256);
    std::uint32_t sum = 0;
    for (ByteReader words(file); !words.AtEnd();) sum ^= words.U32();
    return sum;
}

TEST(WavToDisk, WritesEachFormatByteForByteAndNeverWrapsAround) {
    // Integers are scaled by their largest value and cut toward zero: 0.5 * 32767 = 16383.5
    // becomes 16383. Values beyond full scale are clamped and NaN becomes 0. Floats keep 1.5 but
    // still lose the NaN.
    const struct {
        int channels, rate, bits;
        Signal samples;
        int dataOffset;
        std::string file;
    } cases[] = {
        {2,
         44100,
         16,
         {1, -1, 0.5f, 1.5f, -7, NAN},
         88,
         WavFile(Bytes().I16(1).I16(2).I32(44100).I32(176400).I16(4).I16(16), 22675, 61,
                 Bytes().I16(32767).I16(-32767).I16(16383).I16(32767).I16(-32767).I16(0))},
        {1,
         96000,
         24,
         {-0.5f, 1.01f, NAN},
         88,
         WavFile(Bytes().I16(1).I16(1).I32(96000).I32(288000).I16(3).I16(24), 10416, 61,
                 Bytes().Int(-4194303, 3).Int(8388607, 3).Int(0, 3))},
        {2,
         48000,
         32,
         {1.5f, NAN},
         90,
         WavFile(Bytes().I16(3).I16(2).I32(48000).I32(384000).I16(8).I16(32).I16(0), 20833, 61,
                 Bytes().F32(1.5f).F32(0))},
        {1, 48000, 16, Signal(5000), 88,
         WavFile(Bytes().I16(1).I16(1).I32(48000).I32(96000).I16(2).I16(16), 20833, 61, Bytes().Zeros(10000))},
        {1, 48000, 16, {}, 88, WavFile(Bytes().I16(1).I16(1).I32(48000).I32(96000).I16(2).I16(16), 20833, 61, Bytes())},
    };
    const TempDir folder;
    // One writer and one path serve all cases, so nothing of an earlier take may show in the next,
    // not even after the long one.
    WavToDisk writer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples.size());
        const int frames = static_cast<int>(c.samples.size()) / c.channels;
        ASSERT_TRUE(writer.Open(folder / "take.wav", c.channels, c.rate, c.bits, 61));
        EXPECT_EQ(writer.Write(c.samples.data(), frames), frames);
        ASSERT_TRUE(writer.Close());

        EXPECT_EQ(ReadFile(folder / "take.wav"), c.file);
        EXPECT_EQ(writer.GetDataOffset(), c.dataOffset);
        EXPECT_EQ(writer.GetChecksum(), Checksum(c.file));
    }
    writer.Delete();  // too late: the take has replaced what was there
    EXPECT_THAT(ListFiles(folder.GetPath()), ElementsAre("take.wav"));
}

TEST(WavToDisk, OtherProgramsReadEveryFormatAndLength) {
    const TempDir folder;
    WavToDisk writer;
    for (const int bits : {16, 24}) {
        for (const int channels : {1, 2}) {
            // 4801 mono frames of 24 bits make 14403 bytes, an odd size that needs the pad byte.
            for (const int frames : {4801, 4800}) {
                const std::string path = folder / Format("%d-%d-%d.wav", bits, channels, frames);
                SCOPED_TRACE(path);
                ASSERT_TRUE(writer.Open(path, channels, 48000, bits, 60));
                EXPECT_EQ(writer.Write(Noise(frames * channels).data(), frames), frames);
                ASSERT_TRUE(writer.Close());
                EXPECT_TRUE(PassesSndfileInfo(path));

                const std::string file = ReadFile(path);
                const std::size_t dataSize = static_cast<std::size_t>(frames) * channels * bits / 8;
                ByteReader header(file);
                EXPECT_EQ(header.Skip(4).U32(), file.size() - 8);
                // The size of the data chunk is in the four bytes before the audio, which starts
                // at 88.
                EXPECT_EQ(header.Seek(84).U32(), dataSize);
                EXPECT_EQ(file.size(), 88 + dataSize + dataSize % 2);
            }
        }
    }
}

TEST(WavToDisk, AFailureLeavesTheOldFileAlone) {
    const TempDir folder;
    const std::string path = folder / "take.wav";
    WriteFile(path, "old");
    WavToDisk writer;
    EXPECT_FALSE(writer.Open(path, 2, 48000, 12, 60));
    EXPECT_THAT(writer.GetError(), HasSubstr(path));

    for (const bool fullDisk : {true, false}) {
        SCOPED_TRACE(fullDisk ? "a full disk" : "a file that cannot be read back");
        // Held as optionals so that a pass sets up its own fault and can lift it before the files
        // are looked at.
        std::optional<FileSizeLimit> limit;
        std::optional<FailingReads> unreadable;
        if (fullDisk) limit.emplace(100);  // so short that only Close meets it
        if (!fullDisk) unreadable.emplace(folder.GetPath());
        ASSERT_TRUE(writer.Open(path, 1, 48000, 16, 60));
        // Write reports all 100 frames even though the file would need 288 bytes and the limit is
        // 100. Whether a take is saved is known from Close alone.
        EXPECT_EQ(writer.Write(Signal(100).data(), 100), 100);
        EXPECT_FALSE(writer.Close());
        EXPECT_THAT(writer.GetError(), HasSubstr(path));
        writer.Delete();
        limit.reset();
        unreadable.reset();

        EXPECT_THAT(ListFiles(folder.GetPath()), ElementsAre("take.wav"));
        EXPECT_EQ(ReadFile(path), "old");
    }
}

TEST(WavToDisk, ATakeBeingWrittenSurvivesAnotherOpenOfItsProject) {
    TestProject project;
    project.Map({60}, {127});
    ASSERT_TRUE(project.Save());
    const std::string path = project.Program().DerivedPath(60, 127);
    WavToDisk writer;
    ASSERT_TRUE(writer.Open(path, 1, 48000, 16, 60));
    EXPECT_EQ(writer.Write(Signal(100, 0.5f).data(), 100), 100);

    MyProject other;  // as another Vorlane opens it
    ASSERT_TRUE(other.Load(project.GetFullPath()));
    // The clean-up must spare a take that a writer still has open, or the Close below would have
    // nothing to put in place.
    other.RemoveLeftoverTakes();
    ASSERT_TRUE(writer.Close()) << writer.GetError();
    // The header takes 88 bytes and 100 mono frames of 16 bits take 200.
    EXPECT_EQ(ZelFileSize(path), 88 + 200);
    EXPECT_THAT(ListFiles(project.SampleDir().GetPath()), ElementsAre("Song127_c3.wav"));
}

}  // namespace
}  // namespace vorlane
