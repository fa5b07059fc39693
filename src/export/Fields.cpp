/*
 * Appends runs of fixed-width fields, texts and the WAV format chunk to a CExpRiff, in the order
 * in which the values are listed. The helpers keep no state, so the layout of a record follows
 * from the order of the calls alone.
 */
#include "export/Fields.h"

namespace vorlane {

// Keeps the low 8 bits of each value: -1 is stored as 255, and 256 as 0.
void AddBytes(CExpRiff& riff, std::initializer_list<int> values) {
    for (const int value : values) riff.AddUChar(static_cast<std::uint8_t>(value));
}

void AddShorts(CExpRiff& riff, std::initializer_list<int> values) {
    for (const int value : values) riff.AddUShort(static_cast<std::uint16_t>(value));
}

// The 64-bit parameter lets signed and unsigned 32-bit values share one list: -1 is stored as
// 4294967295, and higher bits are dropped.
void AddLongs(CExpRiff& riff, std::initializer_list<std::int64_t> values) {
    for (const std::int64_t value : values) riff.AddULong(static_cast<std::uint32_t>(value));
}

void AddFloats(CExpRiff& riff, std::initializer_list<float> values) {
    for (const float value : values) riff.AddFloat(value);
}

void AddDoubles(CExpRiff& riff, std::initializer_list<double> values) {
    for (const double value : values) riff.AddDouble(value);
}

void RepeatLong(CExpRiff& riff, int count, std::int32_t value) {
    for (int i = 0; i < count; ++i) riff.AddLong(value);
}

std::string CString(std::string_view text) {
    return std::string(text) + '\0';
}

void AddCString(CExpRiff& riff, std::string_view text) {
    riff.Print(CString(text));
}

void AddTextChunk(CExpRiff& riff, std::string_view id, std::string_view text, int length) {
    const auto chunk = riff.Chunk(id);
    riff.AddValidString(text, length);
}

void AddWaveFormat(CExpRiff& riff, int rate, int bits, int channels) {
    constexpr int kIntegerTag = 1;
    constexpr int kFloatTag = 3;
    const bool isFloat = bits == 32;
    // For 24-bit stereo this is 2 * 3 = 6 bytes, which at 44100 Hz gives 264600 bytes a second
    // below.
    const int frameBytes = channels * (bits / 8);

    const auto chunk = riff.Chunk("fmt ");
    AddShorts(riff, {isFloat ? kFloatTag : kIntegerTag, channels});
    AddLongs(riff, {rate, std::int64_t{rate} * frameBytes});
    AddShorts(riff, {frameBytes, bits});
    if (isFloat) riff.AddShort(0);  // no extension follows
}

}  // namespace vorlane
