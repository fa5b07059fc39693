#include "fileio/VFilePlugZ64.h"

#include "fileio/Base64.h"
#include "fileio/VFile.h"

namespace vorlane {

void VFilePlugZ64::Emit(VFile& file, std::span<const std::uint8_t> bytes, bool last) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    const std::size_t ready = pending_.size() - (last ? 0 : pending_.size() % kBase64GroupSize);
    const std::string text = EncodeBase64(std::span(pending_).first(ready));
    file.DirectWrite(text.data(), text.size());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(ready));
}

}  // namespace vorlane
