/*
 * Builds small WAV and AIFF files byte by byte, or has sox write them, and checks what the loader
 * makes of them. Format, Wave and AiffStart supply the parts around the chunk that a test is
 * about. The fixture opens such a file with one loader and one format record and reads frames
 * back. Both live through a whole test, so a second Open meets the state that the first one left,
 * and some tests rely on that.
 */
#include <array>

#include "FileFixture.h"
#include "fileio/SampLoader.h"
#include "support/Process.h"

namespace vorlane::test {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using Samples = std::vector<std::int16_t>;

// The byte rate and the block alignment are zero, so the loader cannot take its frame size from
// them.
Bytes Format(int tag, int channels, int bits) {
    return Bytes().Chunk("fmt ", Bytes().I16(tag).I16(channels).I32(44100).I32(0).I16(0).I16(bits));
}

std::string Wave(std::string_view chunks) {
    return "RIFFxxxxWAVE" + std::string(chunks);
}

Bytes Big() {
    return Bytes(std::endian::big);
}

Bytes AiffStart(int frames) {
    // The rate is an 80-bit float: exponent 0x400E less the bias 16383 is 15, and the top mantissa
    // bits 0xAC44, with the point after the first bit, make 44100.
    const Bytes common = Big().I16(1).I32(frames).I16(16).I16(0x400E).I16(0xAC44).Zeros(6);
    return Big().Raw("FORMxxxxAIFF").Chunk("COMM", common);
}

class SampLoaderTest : public FileFixture {
protected:
    bool Open(std::string_view file) { return loader_.Open(Holding(file), sample_); }

    Samples Read(int frames) {
        Samples samples(frames * sample_.channels);
        samples.resize(loader_.GetSamples(samples, frames) * sample_.channels);
        return samples;
    }

    static void Sox(std::vector<std::string> arguments) {
        // -D turns off dithering, whose noise would spoil the exact comparison of samples. A
        // failed assertion below ends this helper, not the test.
        arguments.insert(arguments.begin(), {"sox", "-D"});
        const RunResult result = test::Run(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    SampLoader loader_;
    SampleFormat sample_;
};

TEST_F(SampLoaderTest, ReadsWhatSoxWrites) {
    struct Case {
        std::string type, encoding;
        int bits, channels, rate;
    };
    for (const auto& [type, encoding, bits, channels, rate] : std::vector<Case>{{"wav", "signed", 16, 2, 44100},
                                                                                {"wavpcm", "signed", 24, 1, 96000},
                                                                                {"wavpcm", "signed", 24, 2, 48000},
                                                                                {"wav", "float", 32, 2, 48000},
                                                                                {"aiff", "signed", 16, 1, 22050},
                                                                                {"aiff", "signed", 24, 2, 44100}}) {
        SCOPED_TRACE(type + std::to_string(bits));
        constexpr int kFrames = 5001;
        const std::string raw = RandomBytes(kFrames * channels * 2);
        WriteFile(folder_ / "in.s16", raw);
        Sox({"-L", "-r", std::to_string(rate), "-c", std::to_string(channels), folder_ / "in.s16", "-t", type, "-e",
             encoding, "-b", std::to_string(bits), path_});

        ASSERT_TRUE(loader_.Open(path_, sample_)) << loader_.GetError();
        EXPECT_EQ(std::tuple(sample_.bits, sample_.channels, sample_.rate, sample_.size, sample_.bigEndian),
                  std::tuple(bits, channels, rate, kFrames, type == "aiff"));
        // One frame too many is asked for, to see the read end with the audio.
        const Samples samples = Read(kFrames + 1);
        ASSERT_EQ(samples.size(), raw.size() / 2);
        ByteReader expected(raw);
        // For floats sox takes 32768 as full scale, and we 32767.
        for (const int value : samples) ASSERT_NEAR(value, expected.I16(), encoding == "float" ? 1 : 0);
    }
}

TEST_F(SampLoaderTest, SeeksAndStopsAtTheEndOfTheAudioOrOfTheBuffer) {
    ASSERT_TRUE(Open(Wave(Format(1, 1, 16).Chunk("data", Bytes().I16(1).I16(2).I16(3)).Chunk("LIST", "INFO"))));
    // 12 bytes of RIFF header, 8 + 16 of format chunk and 8 of data chunk header make 44.
    EXPECT_EQ(sample_.dataOffset, 44);
    loader_.SetPos(1);
    EXPECT_THAT(Read(5), ElementsAre(2, 3));
    EXPECT_THAT(Read(5), ElementsAre());
    loader_.SetPos(-4);
    std::array<float, 2> floats{};
    // Position -4 counts as frame 0, and the three frames asked for are cut to the two that the
    // array can hold.
    EXPECT_EQ(loader_.Render(floats, 3), 2);
    EXPECT_FLOAT_EQ(floats[1], 2 / 32767.0f);
    loader_.Close();
    EXPECT_THAT(Read(5), ElementsAre());
}

TEST_F(SampLoaderTest, WalksPastAnOddChunkWhateverPadsIt) {
    // The s suffix keeps the zero byte; as a plain literal "\0" would turn into an empty string.
    for (const std::string& pad : {""s, "\0"s, " "s, "\xFF"s}) {
        ASSERT_TRUE(Open(Wave(Format(1, 1, 16).Chunk("note", "odd").Raw(pad).Chunk("data", Bytes().I16(7)))));
        EXPECT_THAT(Read(5), ElementsAre(7));
    }
}

TEST_F(SampLoaderTest, CutsTheLengthToWhatTheFileHolds) {
    // As a recording is left when the power fails: no sizes, and half a frame at the end.
    ASSERT_TRUE(Open(Wave(Format(1, 2, 16).Chunk("note", "odd").Raw("dataxxxx").Zeros(10))));
    // Ten bytes at four per frame are two whole frames; the other two bytes are dropped.
    EXPECT_EQ(sample_.size, 2);
    // 2008 announces 1000 frames of two bytes and 8 bytes of offset and block size, but just 6
    // bytes of sound follow: 3 frames.
    ASSERT_TRUE(Open(AiffStart(1000).Raw("SSND").I32(2008).Zeros(8 + 6)));
    EXPECT_EQ(sample_.size, 3);
}

TEST_F(SampLoaderTest, TakesTheFirstWaveLoopAndKeepsTheOldOneWithout) {
    const auto withLoops = [](int count, int start, int end) {
        const Bytes sampler = Bytes().Zeros(28).I32(count).Zeros(12).I32(start).I32(end).Zeros(8);
        return Wave(Bytes().Chunk("data", "").Chunk("smpl", sampler).Raw(Format(1, 1, 16)));
    };
    // The order matters: the second file has a loop count of 0, so the record must still hold the
    // first one's loop, whose stored end 5000 is read as 4999.
    for (const std::string& file : {withLoops(1, 1000, 5000), withLoops(0, 1, 2)}) {
        ASSERT_TRUE(Open(file));
        EXPECT_EQ(std::pair(sample_.fileLoopStart, sample_.fileLoopEnd), std::pair(1000, 4999));
    }
}

TEST_F(SampLoaderTest, FindsTheAiffSustainLoopByItsMarkers) {
    // A marker's name is a length byte and its text, padded to an even size. Marker 7 comes after
    // marker 8, so markers must be found by number, not by place.
    const Bytes markers = Big().I16(3).I16(5).I32(1).Raw("\2ab ").I16(8).I32(9000).Raw("\1c").I16(7).I32(2000).I16(0);
    ASSERT_TRUE(Open(AiffStart(1)
                         .Chunk("MARK", markers)
                         .Chunk("INST", Big().Zeros(8).I16(1).I16(7).I16(8).Zeros(6))
                         .Chunk("SSND", Big().I32(2).I32(0).I16(-1).I16(0x1234).I16(-1))));
    EXPECT_EQ(sample_.rate, 44100);
    EXPECT_EQ(std::pair(sample_.fileLoopStart, sample_.fileLoopEnd), std::pair(2000, 9000));
    // The SSND offset of 2 skips the first -1, and the single frame announced in COMM keeps out
    // the last.
    EXPECT_THAT(Read(5), ElementsAre(0x1234));
}

TEST_F(SampLoaderTest, PeaksCoverTheLastPartialBlockAndOnlyRise) {
    ASSERT_TRUE(Open(Wave(Format(1, 2, 16).Chunk("data", Bytes().Zeros(4499 * 4).I16(-16384).I16(100)))));
    // Set after opening, and higher than the 100 / 32767 that the file holds, so the update must
    // leave it.
    sample_.peakRight = 0.25f;
    ASSERT_TRUE(loader_.UpdatePeak());
    EXPECT_FLOAT_EQ(sample_.GetPeak(0), 16384 / 32767.0f);
    EXPECT_EQ(sample_.GetPeak(1), 0.25f);
}

TEST_F(SampLoaderTest, RefusesWhatItCannotConvertAndLeavesTheRecordAlone) {
    const auto wave = [](Bytes format) { return Wave(format.Chunk("data", Bytes().Zeros(24))); };
    ASSERT_TRUE(Open(wave(Format(1, 2, 24))));
    // This record comes from a file that did open, so a refused file that changes a field is
    // noticed.
    const SampleFormat before = sample_;
    for (const std::string& file :
         {wave(Format(2, 1, 16)), wave(Format(1, 1, 8)), wave(Format(1, 1, 32)), wave(Format(3, 1, 16)),
          wave(Format(3, 1, 64)), wave(Format(1, 3, 16)), wave(Format(1, 0, 16)), wave(Format(1, 1, 0)), wave(Bytes()),
          Wave(Format(1, 1, 16)), AiffStart(1).Get(), "FORMxxxxAIFC"s, ""s}) {
        EXPECT_FALSE(Open(file)) << testing::PrintToString(file);
        EXPECT_EQ(sample_, before);
        EXPECT_THAT(loader_.GetError(), testing::HasSubstr(path_));
        EXPECT_FALSE(loader_.UpdatePeak());
    }
}

}  // namespace
}  // namespace vorlane::test
