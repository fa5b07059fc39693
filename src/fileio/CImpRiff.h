#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "fileio/VFileDisk.h"

namespace vorlane {

/// Reads the nested chunks that CExpRiff writes, level by level, without trusting the file.
///
/// A chunk must fit into its parent and a field into its chunk. The first one that does not marks the file as
/// failed, as does a caller's own Fail("reason"). From then on every read and every OpenChunk gives false, so all
/// loops end and the caller checks Failed once, at the end. One thread at a time.
///
///     const int level = riff.GetCurrentLevel() + 1;
///     while (riff.OpenChunk(level)) {
///         if (riff.ChunkCmp("loop")) riff.Get(loopStart_, loopEnd_);
///         if (riff.ChunkCmp("path")) riff.GetString(path_);
///     }
///     return !riff.Failed();
class CImpRiff : public VFileDisk {
public:
    static constexpr int kMaxLevels = 40;

    [[nodiscard]] bool OpenRiff(const std::string& path, std::endian order = std::endian::little);
    void CloseRiff();
    /// Back to before the first chunk.
    void RewindRiff();
    /// Whether a pad byte follows each chunk of odd size. It then counts in ChunkSize.
    void ForceEvenSize(bool even) { evenSize_ = even; }

    /// Opens the next chunk of a nesting level (0 is the top of the file), skipping what was not read of the one
    /// before. False at the end of the enclosing chunk, which may be empty, and after a failure.
    [[nodiscard]] bool OpenChunk(int level);
    /// Whether the current chunk has this id and, if one is given, this form type.
    bool ChunkCmp(std::string_view id, std::string_view type = {}) const;
    /// The level of the chunk opened last; -1 before the first.
    int GetCurrentLevel() const { return level_; }
    /// The size of the current chunk, form type included.
    std::uint32_t ChunkSize() const { return chunkSize_; }
    /// The bytes of the current chunk not read yet: for optional fields, and to check a count before using it.
    std::size_t Remaining() const;
    /// Whether the failure is that the file ends before a top-level chunk does. ChunkCmp then still tells which
    /// chunk that was, if the file holds its header.
    bool IsCutShort() const { return cutShort_; }

    /// Reads numbers in order, each as wide as its type. One that cannot be read keeps its value.
    template <typename... Numbers>
    requires((std::is_arithmetic_v<Numbers> && !std::is_same_v<Numbers, bool>)&&...) bool Get(Numbers&... values) {
        return (GetNumber(&values, sizeof values, 1) && ...);
    }
    /// The next number, or 0 when it cannot be read.
    std::int32_t GetLong();
    float GetFloat();
    /// Reads all `count` elements, or none.
    bool GetNumber(void* buffer, std::size_t elementSize, std::size_t count);

    /// Reads a text up to and including its terminating zero, or to the end of the chunk.
    bool GetString(std::string& text);
    /// Reads a field of `length` bytes, which may be 0. The text ends at the field's first zero.
    bool GetString(std::string& text, std::size_t length);
    /// Reads a field of `length` bytes whose first byte is the length of the text.
    bool GetPString(std::string& text, std::size_t length);

    bool MoveForward(std::size_t length);
    /// Back to the start of the current chunk's data.
    void RewindChunk() { SetPos(chunkStart_); }
    std::int64_t CurrentPos() const { return GetPos(); }

private:
    using Id = std::array<char, 4>;

    bool ReadHeader(int level, std::int64_t parentEnd);
    bool Overrun(int level);
    bool Holds(std::size_t length);
    std::int64_t EndOf(int level) const { return level < 0 ? GetFileSize() : ends_[level]; }

    bool evenSize_ = false;
    bool cutShort_ = false;
    int level_ = -1;
    std::array<std::int64_t, kMaxLevels> ends_{};
    std::int64_t chunkStart_ = 0;
    std::uint32_t chunkSize_ = 0;
    Id id_{};
    Id type_{};
};

}  // namespace vorlane
