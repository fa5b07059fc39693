/*
 * Collects a compressed document in memory: what is written passes through the zlib plug-in to
 * OnWrite, which appends it to stream_, and Finish closes the file and encodes the result.
 */
#include "export/MrqPacker.h"

#include <memory>
#include <utility>

#include "fileio/Base64.h"
#include "fileio/VFilePlugZlib.h"

namespace vorlane {

MrqPacker::MrqPacker(const std::string& name) {
    if (OpenWrite(name)) SetPlugin(std::make_unique<VFilePlugZlib>());
}

std::optional<std::string> MrqPacker::Finish() {
    const std::int64_t length = GetWrittenBytes();
    if (!std::in_range<std::uint32_t>(length)) Fail("a part is too long");
    // Closing has to come before stream_ is read, since zlib holds back output until its stream is
    // ended.
    if (!Close()) return std::nullopt;

    std::vector<std::uint8_t> packed;
    // A length of 300 gives the bytes 0, 0, 1, 44.
    for (const int shift : {24, 16, 8, 0}) packed.push_back(static_cast<std::uint8_t>(length >> shift));
    packed.insert(packed.end(), stream_.begin(), stream_.end());
    return EncodeBase64(packed);
}

std::size_t MrqPacker::OnWrite(std::int64_t /*position*/, const void* buffer, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    stream_.insert(stream_.end(), bytes, bytes + length);
    return length;
}

}  // namespace vorlane
