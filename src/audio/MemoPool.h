#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>

namespace vorlane {

/// The one large block of sample memory. Recording, auditioning, playing and exporting each borrow it, whole or
/// split into equal blocks.
///
/// It has no lock: those jobs exclude each other. The accessors are safe on the audio thread.
class MemoPool {
public:
    /// Two minutes of stereo floats at 48 kHz.
    static constexpr std::size_t kDefaultSize = 46'080'000;

    /// Grows the pool to at least `bytes` and tells whether it is that large now. Growing loses the contents and
    /// the blocks; if the memory is not to be had, the pool stays as it was.
    [[nodiscard]] bool SetSize(std::size_t bytes);
    std::size_t PoolSize() const { return size_; }

    /// Splits the pool into `count` equal blocks and returns their size in bytes, 0 without a pool.
    std::size_t CreateBlocs(int count);
    std::size_t BlocSize() const { return blocSize_; }

    std::byte* GetPool(std::size_t offset = 0) const { return pool_.get() + offset; }
    std::byte* GetBloc(int index) const { return GetPool(static_cast<std::size_t>(index) * blocSize_); }

    /// The pool, or a block, as samples. A block may start at any byte, so its view skips what is not aligned.
    template <class Sample>
    std::span<Sample> PoolAs() const {
        return View<Sample>(GetPool(), size_);
    }
    template <class Sample>
    std::span<Sample> BlocAs(int index) const {
        return View<Sample>(GetBloc(index), blocSize_);
    }

    void ClearBloc(int index);
    void ClearPool();

private:
    struct Free {
        void operator()(std::byte* memory) const { std::free(memory); }
    };

    template <class Sample>
    static std::span<Sample> View(void* start, std::size_t bytes) {
        if (!std::align(alignof(Sample), sizeof(Sample), start, bytes)) return {};
        return {static_cast<Sample*>(start), bytes / sizeof(Sample)};
    }

    std::unique_ptr<std::byte, Free> pool_;
    std::size_t size_ = 0;
    std::size_t blocSize_ = 0;
};

}  // namespace vorlane
