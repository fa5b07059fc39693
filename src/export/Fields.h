#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fileio/CExpRiff.h"

// Runs of fields, so that a writer can set down a record line by line as its format has it.
// Integers are stored in two's complement, whether the field is signed or not.

namespace vorlane {

void AddBytes(CExpRiff& riff, std::initializer_list<int> values);
void AddShorts(CExpRiff& riff, std::initializer_list<int> values);
void AddLongs(CExpRiff& riff, std::initializer_list<std::int64_t> values);
void AddFloats(CExpRiff& riff, std::initializer_list<float> values);
void AddDoubles(CExpRiff& riff, std::initializer_list<double> values);

/// `count` 32-bit fields of one value.
void RepeatLong(CExpRiff& riff, int count, std::int32_t value);

/// The text and one zero byte.
std::string CString(std::string_view text);
void AddCString(CExpRiff& riff, std::string_view text);
/// A chunk that holds a text as CExpRiff::AddValidString writes it.
void AddTextChunk(CExpRiff& riff, std::string_view id, std::string_view text, int length = 0);
/// The "fmt " chunk of PCM audio; 32 bits are floats.
void AddWaveFormat(CExpRiff& riff, int rate, int bits, int channels);

}  // namespace vorlane
