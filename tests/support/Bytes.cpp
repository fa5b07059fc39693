#include "support/Bytes.h"

#include <algorithm>
#include <stdexcept>

#include "util/Text.h"

namespace vorlane::test {

Bytes& Bytes::Int(std::int64_t value, int width) {
    std::string field;
    for (int i = 0; i < width; ++i) field += static_cast<char>(value >> 8 * i);
    if (order_ == std::endian::big) std::ranges::reverse(field);
    return Raw(field);
}

Bytes& Bytes::Ints(std::initializer_list<std::int64_t> values, int width) {
    for (const std::int64_t value : values) Int(value, width);
    return *this;
}

Bytes& Bytes::Repeat(std::size_t count, std::int64_t value, int width) {
    for (std::size_t done = 0; done < count; ++done) Int(value, width);
    return *this;
}

Bytes& Bytes::Raw(std::string_view bytes) {
    bytes_ += bytes;
    return *this;
}

std::uint64_t ByteReader::Unsigned(int width) {
    std::string field = Raw(width);
    if (order_ == std::endian::little) std::ranges::reverse(field);
    std::uint64_t value = 0;
    for (const unsigned char byte : field) value = value << 8 | byte;
    return value;
}

std::string ByteReader::Raw(std::size_t count) {
    Skip(count);
    return bytes_.substr(position_ - count, count);
}

ByteReader ByteReader::Chunk(std::string_view id) {
    if (const std::string found = Raw(id.size()); found != id) {
        throw std::runtime_error("Expected the chunk '" + std::string(id) + "', found '" + found + "'");
    }
    return Take(U32());
}

ByteReader& ByteReader::Seek(std::size_t position) {
    if (position > bytes_.size()) throw std::out_of_range(Format("Byte %zu of only %zu", position, bytes_.size()));
    position_ = position;
    return *this;
}

testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
    constexpr std::size_t kShown = 16;
    const auto [differs, _] = std::ranges::mismatch(actual, expected);
    if (differs == actual.end() && actual.size() == expected.size()) return testing::AssertionSuccess();
    const std::size_t offset = differs - actual.begin();
    const auto hex = [&](std::string_view bytes) {
        std::string shown;
        for (const unsigned char byte : bytes.substr(offset, kShown)) shown += Format(" %02x", byte);
        return shown;
    };
    return testing::AssertionFailure() << Format("%zu bytes where %zu were expected, first differing at byte %zu:",
                                                 actual.size(), expected.size(), offset)
                                       << "\n  actual  " << hex(actual) << "\n  expected" << hex(expected);
}

}  // namespace vorlane::test
