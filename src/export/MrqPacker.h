#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileio/VFile.h"

namespace vorlane {

/// A file in memory that turns what is written to it into the form in which a Marquent patch holds a document: the
/// base64 of its length, as a big-endian 32-bit number, and its zlib stream. Only compressed bytes are kept.
class MrqPacker : public VFile {
public:
    /// `name` stands for the document in GetError.
    explicit MrqPacker(const std::string& name);

    /// Ends the document. Nothing after a failure.
    [[nodiscard]] std::optional<std::string> Finish();

protected:
    bool OnOpenWrite(const std::string& /*path*/) override { return true; }
    std::size_t OnWrite(std::int64_t position, const void* buffer, std::size_t length) override;
    void OnClose() override {}

private:
    std::vector<std::uint8_t> stream_;
};

}  // namespace vorlane
