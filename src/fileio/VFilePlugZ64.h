#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fileio/VFilePlugZlib.h"

namespace vorlane {

/// Compresses like VFilePlugZlib, and writes the compressed stream as base64 text.
class VFilePlugZ64 : public VFilePlugZlib {
public:
    /// Ends the stream, if the file is still open and has not done so.
    ~VFilePlugZ64() override { Finish(); }

protected:
    void Emit(VFile& file, std::span<const std::uint8_t> bytes, bool last) override;

private:
    std::vector<std::uint8_t> pending_;  ///< The bytes of an incomplete group of three.
};

}  // namespace vorlane
