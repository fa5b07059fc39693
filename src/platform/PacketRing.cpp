/*
 * Stores each packet as a tag and size followed by its bytes in a circular buffer. Push moves only
 * written_ and Pop only read_, so one writer and one reader need no lock. Both positions keep
 * counting up, and are reduced modulo the ring's size only when bytes are copied.
 */
#include "platform/PacketRing.h"

#include <algorithm>

namespace vorlane::platform {

bool PacketRing::Push(std::uint32_t tag, const void* data, std::uint32_t size) {
    const std::size_t start = written_;
    const std::size_t end = start + sizeof(Header) + size;
    if (end - read_ > ring_.size()) return false;
    const Header header{tag, size};
    CopyIn(start, &header, sizeof header);
    CopyIn(start + sizeof header, data, size);
    // Published last, so a reader that sees the new position finds the whole packet behind it.
    written_ = end;
    return true;
}

PacketRing::Header PacketRing::Pop() {
    Header header{};
    CopyOut(read_, &header, sizeof header);
    CopyOut(read_ + sizeof header, packet_.data(), header.size);
    // Moved only after both copies, since this frees the space for Push to overwrite.
    read_ += sizeof header + header.size;
    return header;
}

void PacketRing::CopyIn(std::size_t position, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::byte*>(data);
    const std::size_t offset = position % ring_.size();
    // In a ring of 16 bytes, 8 bytes at position 28 have offset 12: 4 fit before the end and 4 go
    // to the start.
    const std::size_t beforeWrap = std::min(size, ring_.size() - offset);
    std::copy_n(bytes, beforeWrap, ring_.data() + offset);
    std::copy_n(bytes + beforeWrap, size - beforeWrap, ring_.data());
}

void PacketRing::CopyOut(std::size_t position, void* data, std::size_t size) const {
    auto* bytes = static_cast<std::byte*>(data);
    const std::size_t offset = position % ring_.size();
    const std::size_t beforeWrap = std::min(size, ring_.size() - offset);
    std::copy_n(ring_.data() + offset, beforeWrap, bytes);
    std::copy_n(ring_.data(), size - beforeWrap, bytes + beforeWrap);
}

}  // namespace vorlane::platform
