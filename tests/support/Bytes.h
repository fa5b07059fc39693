#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

// File bytes laid out and walked by hand, independently of the file layer under test.

namespace vorlane::test {

/// `Bytes().Raw("VLPS").Chunk("vers", Bytes().I32(2))`
class Bytes {
public:
    explicit Bytes(std::endian order = std::endian::little) : order_(order) {}

    Bytes& Int(std::int64_t value, int width);
    Bytes& I8(std::int64_t value) { return Int(value, 1); }
    Bytes& I16(std::int64_t value) { return Int(value, 2); }
    Bytes& I32(std::int64_t value) { return Int(value, 4); }
    Bytes& F32(float value) { return I32(std::bit_cast<std::uint32_t>(value)); }
    /// Each value in a field of `width` bytes.
    Bytes& Ints(std::initializer_list<std::int64_t> values, int width);
    Bytes& Repeat(std::size_t count, std::int64_t value, int width);
    Bytes& Raw(std::string_view bytes);
    Bytes& Zeros(std::size_t count) { return Raw(std::string(count, '\0')); }
    /// A text padded with zeros to `width` bytes.
    Bytes& Text(std::string_view text, std::size_t width) { return Raw(text).Zeros(width - text.size()); }
    /// Id, size and body, without a pad byte.
    Bytes& Chunk(std::string_view id, std::string_view body) { return Raw(id).I32(std::ssize(body)).Raw(body); }

    const std::string& Get() const { return bytes_; }
    operator std::string_view() const { return bytes_; }

private:
    std::endian order_;
    std::string bytes_;
};

/// Reads from front to back. Reading beyond the end throws, which fails the test.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes, std::endian order = std::endian::little)
        : bytes_(bytes), order_(order) {}

    std::uint64_t Unsigned(int width);
    int U8() { return static_cast<int>(Unsigned(1)); }
    int U16() { return static_cast<int>(Unsigned(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Unsigned(4)); }
    int I8() { return static_cast<std::int8_t>(U8()); }
    int I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string Raw(std::size_t count);
    /// A field of `width` bytes, up to its first zero.
    std::string Text(std::size_t width) { return Raw(width).c_str(); }
    /// A reader for the next `count` bytes, which this one passes.
    ByteReader Take(std::size_t count) { return ByteReader(Raw(count), order_); }
    /// The body of the next chunk, which must have this id. No pad byte is skipped.
    ByteReader Chunk(std::string_view id);

    ByteReader& Seek(std::size_t position);
    ByteReader& Skip(std::size_t count) { return Seek(position_ + count); }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return bytes_.size() - position_; }
    bool AtEnd() const { return Remaining() == 0; }

private:
    std::string bytes_;
    std::endian order_;
    std::size_t position_ = 0;
};

/// Equal, or else where they first differ.
testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace vorlane::test
