/*
 * Walks a file of nested chunks without recursion: for each level it records where the open chunk
 * ends, and that limit bounds what is read inside. OpenChunk goes down one level, or jumps to the
 * end of the last chunk at the same or an outer level; ReadHeader then checks the new chunk
 * against its parent. The Get functions ask Holds before they read, so a field that crosses its
 * chunk's end fails the file and later reads deliver nothing.
 */
#include "fileio/CImpRiff.h"

#include <algorithm>
#include <tuple>

namespace vorlane {
namespace {

constexpr std::int64_t kHeaderSize = 8;

std::string_view Text(const std::array<char, 4>& id) {
    return {id.data(), id.size()};
}

bool HasFormType(std::string_view id) {
    return id == "RIFF" || id == "LIST" || id == "FORM";
}

}  // namespace

bool CImpRiff::OpenRiff(const std::string& path, std::endian order) {
    RewindRiff();
    cutShort_ = false;
    return OpenRead(path, order);
}

void CImpRiff::CloseRiff() {
    std::ignore = Close();
}

void CImpRiff::RewindRiff() {
    SetPos(0);
    level_ = -1;
    chunkStart_ = chunkSize_ = 0;
    id_ = type_ = {};
}

bool CImpRiff::OpenChunk(int level) {
    if (!IsOpen() || Failed() || level < 0 || level > level_ + 1) return false;
    if (level >= kMaxLevels) return Fail("its chunks are nested too deeply");
    // From level 2, OpenChunk(1) goes to ends_[1], past anything unread. A step down to level 3
    // keeps the position, just behind what was read of the parent.
    if (level <= level_) SetPos(ends_[level]);

    const std::int64_t parentEnd = EndOf(level - 1);
    if (GetFileSize() == 0) return Overrun(level);
    return GetPos() < parentEnd && ReadHeader(level, parentEnd);
}

bool CImpRiff::ReadHeader(int level, std::int64_t parentEnd) {
    // Cleared first, so that after a failure ChunkCmp cannot match the chunk before.
    id_ = type_ = {};
    if (parentEnd - GetPos() < kHeaderSize) return Overrun(level);
    Read(id_.data(), 1, id_.size());
    Read(&chunkSize_, sizeof chunkSize_, 1);
    chunkStart_ = GetPos();
    if (HasFormType(Text(id_))) Read(type_.data(), 1, type_.size());

    if (chunkStart_ + chunkSize_ > parentEnd) return Overrun(level);
    // The form type counts in the size, so a list of size 2 would end before the type just read.
    if (chunkStart_ + chunkSize_ < GetPos()) return Fail("a list is too short for its type");
    if (evenSize_) chunkSize_ += chunkSize_ % 2;
    level_ = level;
    ends_[level] = std::min(chunkStart_ + chunkSize_, parentEnd);  // the last pad byte may be missing
    return !Failed();
}

bool CImpRiff::Overrun(int level) {
    // At level 0 the limit is the end of the file. A failure that came earlier, such as a header
    // that could not be read, does not count as cut short.
    cutShort_ = level == 0 && !Failed();
    return Fail(cutShort_ ? "it is cut short" : "a chunk reaches beyond the one that holds it");
}

bool CImpRiff::ChunkCmp(std::string_view id, std::string_view type) const {
    return id == Text(id_) && (type.empty() || type == Text(type_));
}

std::size_t CImpRiff::Remaining() const {
    return IsOpen() && !Failed() ? std::max<std::int64_t>(EndOf(level_) - GetPos(), 0) : 0;
}

bool CImpRiff::Holds(std::size_t length) {
    if (!IsOpen() || Failed()) return false;
    return length <= Remaining() || Fail("a chunk is too short for its content");
}

bool CImpRiff::GetNumber(void* buffer, std::size_t elementSize, std::size_t count) {
    // The count is checked alone first, since one taken from the file could overflow the product.
    return Holds(count) && Holds(elementSize * count) && Read(buffer, elementSize, count) == elementSize * count;
}

std::int32_t CImpRiff::GetLong() {
    std::int32_t value = 0;
    Get(value);
    return value;
}

float CImpRiff::GetFloat() {
    float value = 0;
    Get(value);
    return value;
}

bool CImpRiff::GetString(std::string& text) {
    if (!Holds(0)) return false;
    text.clear();
    for (char next = 0; Remaining() > 0 && Get(next) && next != '\0';) text.push_back(next);
    return !Failed();
}

bool CImpRiff::GetString(std::string& text, std::size_t length) {
    if (!Holds(length)) return false;
    std::string field(length, '\0');
    if (!GetNumber(field.data(), 1, length)) return false;
    // Without a zero, find gives npos and the whole field is the text.
    text = field.substr(0, field.find('\0'));
    return true;
}

bool CImpRiff::GetPString(std::string& text, std::size_t length) {
    std::uint8_t textLength = 0;
    // With a length of 16, one byte tells the text's length and 15 hold the text.
    if (length == 0 || !Get(textLength) || !GetString(text, length - 1)) return false;
    text.resize(std::min<std::size_t>(text.size(), textLength));
    return true;
}

bool CImpRiff::MoveForward(std::size_t length) {
    if (!Holds(length)) return false;
    Seek(static_cast<std::int64_t>(length));
    return true;
}

}  // namespace vorlane
