#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/VFileDisk.h"

namespace vorlane {

/// Writes nested chunks: RIFF files (little-endian) and IFF-style files (big-endian).
///
/// A chunk is a four-character id, a 32-bit byte count and its data; a form or list starts its data with a
/// four-character type. Failures are collected and reported by CloseRiff. One thread at a time.
///
///     CExpRiff riff;
///     if (!riff.ReplaceRiff(path)) return false;
///     {
///         const auto form = riff.Chunk("RIFF", "VLPS");
///         const auto chunk = riff.Chunk("vers");
///         riff.AddLong(2);
///     }
///     return riff.CloseRiff();
class CExpRiff : public VFileDisk {
public:
    /// Closes a chunk at the end of its scope.
    class [[nodiscard]] ChunkScope {
    public:
        explicit ChunkScope(CExpRiff& riff) : riff_(riff) {}
        ChunkScope(const ChunkScope&) = delete;
        ChunkScope& operator=(const ChunkScope&) = delete;
        ~ChunkScope() { riff_.CloseChunk(); }

    private:
        CExpRiff& riff_;
    };

    /// Creates the file, or empties it.
    [[nodiscard]] bool OpenRiff(const std::string& path, std::endian order = std::endian::little);
    /// Writes beside `path`; a CloseRiff that succeeds puts the new file in its place (see OpenReplacement).
    [[nodiscard]] bool ReplaceRiff(const std::string& path, std::endian order = std::endian::little);
    /// False when anything could not be written, or a chunk is still open.
    [[nodiscard]] bool CloseRiff();

    /// Opens a chunk that lasts as long as the result.
    ChunkScope Chunk(std::string_view id, std::string_view type = {});
    /// Opens a chunk that lasts until CloseChunk. Without an id, only a size field is written.
    void CreateChunk(std::string_view id, std::string_view type = {});
    /// Fills in the size of the innermost open chunk.
    void CloseChunk();
    /// From now on a zero byte follows every chunk of odd size. It counts in the enclosing chunks only.
    void ForceEvenSize() { evenSize_ = true; }

    void AddChar(std::int8_t value) { AddNumber(value); }
    void AddUChar(std::uint8_t value) { AddNumber(value); }
    void AddShort(std::int16_t value) { AddNumber(value); }
    void AddUShort(std::uint16_t value) { AddNumber(value); }
    void AddLong(std::int32_t value) { AddNumber(value); }
    void AddULong(std::uint32_t value) { AddNumber(value); }
    void AddFloat(float value) { AddNumber(value); }
    void AddDouble(double value) { AddNumber(value); }

    /// `length` zero bytes.
    void AddDummy(std::size_t length);
    /// Raw bytes, never byte-swapped.
    void AddByteArray(const void* bytes, std::size_t length) { Write(bytes, 1, length); }
    /// `count` elements of `size` bytes, each in the file's byte order.
    void AddSamples(const void* samples, std::size_t size, std::size_t count) { Write(samples, size, count); }

    /// The text cut or zero-filled to `length` bytes, and one more zero when `length` is odd.
    void AddString(std::string_view text, std::size_t length) { Print(StringField(text, length)); }
    /// The bytes that AddString writes.
    static std::string StringField(std::string_view text, std::size_t length);
    /// With a `length` above 0, as AddString. Otherwise the text and one or two zeros, to an even count.
    void AddValidString(std::string_view text, int length = 0);
    /// A length byte and the text, of at most 255 bytes. With a `length` above 0 the text is cut or filled with
    /// blanks to that length; below 0, a blank follows if that makes the whole field even.
    void AddPString(std::string_view text, int length = 0) { Print(PString(text, length)); }
    /// The bytes that AddPString writes.
    static std::string PString(std::string_view text, int length = 0);

    std::int64_t GetCurrentFilePos() const { return GetPos(); }
    /// The local date and time, as "Sat Jan  3 14:05:09 2009" in every locale.
    static std::string GetTimeString();

private:
    template <typename Number>
    void AddNumber(Number value) {
        Write(&value, sizeof value, 1);
    }
    void AddId(std::string_view id);

    bool evenSize_ = false;
    std::vector<std::int64_t> openChunks_;  ///< Where the data of each open chunk starts, the innermost last.
};

}  // namespace vorlane
