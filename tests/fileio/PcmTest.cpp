/*
 * Tests the conversion between floats and PCM bytes of 8, 16, 24 and 32 bits in both byte orders.
 * The tables list little-endian bytes and reverse them for the other order. Integer formats scale
 * by their largest positive value, so -1.0 becomes -32767 in 16 bits, while 32 bits hold the float
 * itself.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fileio/Pcm.h"

namespace vorlane {
namespace {

using Raw = std::vector<std::uint8_t>;
using testing::ElementsAre;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

Raw Encoded(float sample, PcmFormat format) {
    Raw bytes(format.BytesPerSample());
    EXPECT_EQ(EncodePcm({&sample, 1}, format, bytes), 1u);
    return bytes;
}

TEST(Pcm, EncodesWithTruncationClampingAndSilenceForNan) {
    struct Case {
        int bits;
        float sample;
        Raw bytes;
    };
    // 0.5 * 32767 = 16383.5 is cut to 16383, 0x3FFF, and -0.5 gives -16383, 0xC001: both go
    // towards zero. Integer formats clamp to ±1.0. As a float 2.0 is kept, but infinity becomes
    // 1.0 and NaN 0.
    for (auto [bits, sample, bytes] : std::vector<Case>{{16, 0.5f, {0xFF, 0x3F}},
                                                        {16, -0.5f, {0x01, 0xC0}},
                                                        {16, 1.5f, {0xFF, 0x7F}},
                                                        {16, -kInfinity, {0x01, 0x80}},
                                                        {16, kNan, {0, 0}},
                                                        {24, 1.0f, {0xFF, 0xFF, 0x7F}},
                                                        {24, -9.0f, {0x01, 0x00, 0x80}},
                                                        {32, 2.0f, {0, 0, 0, 0x40}},
                                                        {32, kInfinity, {0, 0, 0x80, 0x3F}},
                                                        {32, kNan, {0, 0, 0, 0}}}) {
        EXPECT_EQ(Encoded(sample, {bits, std::endian::little}), bytes) << bits << " " << sample;
        std::ranges::reverse(bytes);
        EXPECT_EQ(Encoded(sample, {bits, std::endian::big}), bytes) << bits << " " << sample;
    }
}

TEST(Pcm, DecodesToFloatsAndTo16Bits) {
    struct Case {
        int bits;
        Raw bytes;
        float sample;
        std::int16_t integer;
    };
    // Going to 16 bits, a 24-bit sample just loses its low byte, so 0x123456 becomes 0x1234 and -1
    // stays -1; by way of a float, -1 would be cut to 0. The float -2.0 is kept as a float but
    // clamped as an integer. The last row is a NaN.
    for (auto [bits, bytes, sample, integer] : std::vector<Case>{{16, {0x01, 0x80}, -1.0f, -32767},
                                                                 {24, {0x56, 0x34, 0x12}, 0x123456 / 8388607.f, 0x1234},
                                                                 {24, {0xFF, 0xFF, 0xFF}, -1 / 8388607.f, -1},
                                                                 {32, {0, 0, 0, 0x3F}, 0.5f, 16383},
                                                                 {32, {0, 0, 0, 0xC0}, -2.0f, -32767},
                                                                 {32, {0, 0, 0xC0, 0x7F}, 0.0f, 0}}) {
        for (const std::endian order : {std::endian::little, std::endian::big}) {
            // Start values that no row expects, so a conversion that writes nothing is noticed.
            float decoded = 9;
            std::int16_t narrowed = 9;
            DecodePcm(bytes, {bits, order}, {&decoded, 1});
            DecodePcm(bytes, {bits, order}, {&narrowed, 1});
            EXPECT_FLOAT_EQ(decoded, sample);
            EXPECT_EQ(narrowed, integer);
            // Prepares the big-endian round; the loop holds its own copy of the row.
            std::ranges::reverse(bytes);
        }
    }
}

TEST(Pcm, EightBitsAreUnsignedOnlyWhenLittleEndian) {
    // -127 is stored as 128 - 127 = 0x01 when unsigned and as 0x81 when signed.
    EXPECT_EQ(Encoded(-1.0f, {8, std::endian::little}), Raw{0x01});
    EXPECT_EQ(Encoded(-1.0f, {8, std::endian::big}), Raw{0x81});
    std::array<float, 2> samples{};
    DecodePcm(Raw{0x80, 0xFF}, {8, std::endian::little}, samples);
    EXPECT_THAT(samples, ElementsAre(0.0f, testing::FloatEq(1.0f)));
}

TEST(Pcm, A16BitSampleLosesAtMostOneStepOnItsWayThroughAFloat) {
    for (int value = -32768; value <= 32767; ++value) {
        std::int16_t back = 0;
        DecodePcm(Encoded(PcmToFloat(static_cast<std::int16_t>(value)), {16}), {16}, {&back, 1});
        // -32768 cannot come back exactly, because encoding stops at -32767. Elsewhere a product
        // just below a whole number is cut to the one before.
        ASSERT_NEAR(back, value, 1);
    }
}

TEST(Pcm, ConvertsOnlyWhatBothSidesHold) {
    std::array<float, 3> samples{};
    Raw bytes(8);
    // Eight bytes hold two whole samples of three bytes; the remaining two bytes are left over.
    EXPECT_EQ(DecodePcm(bytes, {24}, samples), 2u);
    EXPECT_EQ(EncodePcm(samples, {16}, bytes), 3u);
    // A width that is not supported converts nothing and returns 0.
    EXPECT_EQ(DecodePcm(bytes, {0}, samples), 0u);
    EXPECT_EQ(EncodePcm(samples, {12}, bytes), 0u);
}

}  // namespace
}  // namespace vorlane
