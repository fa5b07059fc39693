#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <vector>

namespace vorlane {

/// A ring of float samples from one thread to one other. Neither side locks or allocates.
class AudioRing {
public:
    /// A stretch of the ring: `second` is what continues at the start of the memory.
    struct Regions {
        std::span<float> first;
        std::span<float> second;

        std::size_t Size() const { return first.size() + second.size(); }
    };

    /// Makes it an empty ring of this many samples. False, and no change, unless that is a power of two.
    /// Neither side may be running.
    bool Init(std::size_t samples);
    /// Empties the ring. The reader must not be running.
    void Flush() { read_ = written_.load(); }

    std::size_t GetReadAvailable() const { return written_ - read_; }
    std::size_t GetWriteAvailable() const { return samples_.size() - GetReadAvailable(); }

    /// Writer's thread. Each takes as much of what is asked as there is room for.
    Regions GetWriteRegions(std::size_t count);
    void AdvanceWriteIndex(std::size_t count) { written_ += count; }
    std::size_t Write(std::span<const float> samples);

    /// Reader's thread. Each gives as much of what is asked as there is.
    Regions GetReadRegions(std::size_t count);
    void AdvanceReadIndex(std::size_t count) { read_ += count; }
    std::size_t Read(std::span<float> samples);

private:
    Regions RegionsAt(std::size_t index, std::size_t count);

    std::vector<float> samples_;
    std::atomic<std::size_t> written_ = 0;
    std::atomic<std::size_t> read_ = 0;
};

}  // namespace vorlane
