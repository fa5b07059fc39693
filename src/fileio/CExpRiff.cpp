/*
 * Writes chunks whose sizes are not known in advance. CreateChunk writes a zero size and remembers
 * where the data starts; CloseChunk goes back to fill in the size, then returns to the end of the
 * file. The open chunks form a stack, so they close from the innermost outwards, all before
 * CloseRiff.
 */
#include "fileio/CExpRiff.h"

#include <algorithm>
#include <array>
#include <limits>

#include "util/LogFile.h"
#include "util/Text.h"

namespace vorlane {
namespace {

constexpr std::size_t kIdSize = 4;
constexpr std::int64_t kSizeFieldSize = sizeof(std::uint32_t);
constexpr int kMaxPStringLength = std::numeric_limits<std::uint8_t>::max();
constexpr std::array<std::uint8_t, 256> kZeros{};

}  // namespace

bool CExpRiff::OpenRiff(const std::string& path, std::endian order) {
    openChunks_.clear();
    return OpenWrite(path, order);
}

bool CExpRiff::ReplaceRiff(const std::string& path, std::endian order) {
    openChunks_.clear();
    return OpenReplacement(path, order);
}

bool CExpRiff::CloseRiff() {
    // Reported before Close, so that the failure counts in its result.
    if (!openChunks_.empty()) Fail("a chunk was left open");
    openChunks_.clear();
    return Close();
}

CExpRiff::ChunkScope CExpRiff::Chunk(std::string_view id, std::string_view type) {
    CreateChunk(id, type);
    return ChunkScope(*this);
}

void CExpRiff::CreateChunk(std::string_view id, std::string_view type) {
    AddId(id);
    AddULong(0);
    // Taken before the type is written, so the type counts in the chunk's size.
    openChunks_.push_back(GetPos());
    AddId(type);
}

void CExpRiff::CloseChunk() {
    if (openChunks_.empty()) return;
    const std::int64_t start = openChunks_.back();
    openChunks_.pop_back();

    // Measured to the end of the file, not to the current position.
    const std::int64_t size = GetFileSize() - start;
    if (size > std::numeric_limits<std::uint32_t>::max()) Fail("it would exceed the format's limit of 4 GB");
    SetPos(start - kSizeFieldSize);
    AddULong(static_cast<std::uint32_t>(size));
    SeekEnd();
    // Added after the size is stored: 5 bytes of data keep the size 5 but take up 6 in the
    // enclosing chunk.
    if (evenSize_ && size % 2 != 0) AddUChar(0);
}

void CExpRiff::AddId(std::string_view id) {
    if (!id.empty() && id.size() != kIdSize) Fail("a chunk id is not four characters long");
    Print(id);
}

void CExpRiff::AddDummy(std::size_t length) {
    for (std::size_t done = 0; done < length; done += kZeros.size()) {
        AddByteArray(kZeros.data(), std::min(length - done, kZeros.size()));
    }
}

std::string CExpRiff::StringField(std::string_view text, std::size_t length) {
    std::string field(CutText(text, length));
    // A length of 5 gives a field of 6 bytes.
    field.resize(length + length % 2, '\0');
    return field;
}

void CExpRiff::AddValidString(std::string_view text, int length) {
    // The extra byte guarantees a terminating zero: "abc" takes 4 bytes, and "ab" asks for 3 and
    // is padded to 4.
    AddString(text, length > 0 ? length : text.size() + 1);
}

std::string CExpRiff::PString(std::string_view text, int length) {
    const auto kept = CutText(text, length > 0 ? std::min(length, kMaxPStringLength) : kMaxPStringLength);
    std::string field = static_cast<char>(static_cast<std::uint8_t>(kept.size())) + kept;
    if (length > 0) field.resize(1 + length, ' ');
    // The length byte counts too, so a text of even length needs the blank: "ab" becomes 4 bytes,
    // while the length byte still says 2.
    if (length < 0 && kept.size() % 2 == 0) field += ' ';
    return field;
}

std::string CExpRiff::GetTimeString() {
    return LogFile::TimeStamp();
}

}  // namespace vorlane
