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

}  // namespace vorlane::test
