#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorlane::platform {

/// Carries packets of any size from one thread to one other, without locking or allocating.
class PacketRing {
public:
    explicit PacketRing(std::size_t bytes) : ring_(bytes), packet_(bytes / sizeof(std::uint64_t) + 1) {}

    /// Writer's thread. False if there is no room. The tag is the writer's to choose.
    bool Push(std::uint32_t tag, const void* data, std::uint32_t size);

    /// Reader's thread: calls `take(tag, data, size)` for each packet that is there now. The data is 64-bit aligned.
    template <class Take>
    void Drain(Take take) {
        for (const std::size_t end = written_; read_ != end;) {
            const Header header = Pop();
            take(header.tag, static_cast<const void*>(packet_.data()), header.size);
        }
    }

private:
    struct Header {
        std::uint32_t tag;
        std::uint32_t size;
    };

    Header Pop();
    void CopyIn(std::size_t position, const void* data, std::size_t size);
    void CopyOut(std::size_t position, void* data, std::size_t size) const;

    std::vector<std::byte> ring_;
    std::vector<std::uint64_t> packet_;  ///< The one being read, in one piece.
    std::atomic<std::size_t> written_ = 0;
    std::atomic<std::size_t> read_ = 0;
};

}  // namespace vorlane::platform
