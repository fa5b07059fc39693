#include "export/ReferenceSearch.h"

#include <algorithm>
#include <utility>

namespace vorlane {
namespace {

constexpr std::size_t kPieceBytes = 1 << 16;
/// Enough of what comes before the extension to tell most sample names apart.
constexpr std::size_t kKeyBytes = 32;

/// As strings order their bytes.
unsigned char Byte(char byte) {
    return static_cast<unsigned char>(byte);
}

}  // namespace

ReferenceSearch::ReferenceSearch(std::size_t count, std::string_view extension, MakeReference make)
    : extension_(extension), make_(std::move(make)), found_(count) {
    for (std::size_t index = 0; index < count; ++index) {
        const SampleReference reference = make_(index);
        if (reference.runs.empty()) continue;
        const std::string_view first = reference.runs.front().bytes;
        const std::size_t at = first.rfind(extension_);
        if (at == std::string_view::npos) continue;

        const std::string_view before = first.substr(0, at);
        keys_.push_back(
            {.reversed{before.rbegin(), before.rbegin() + std::min(at, kKeyBytes)}, .index = index, .extension = at});
        std::ptrdiff_t lowest = 0;
        std::ptrdiff_t highest = 0;
        for (const SampleReference::Run& run : reference.runs) {
            lowest = std::min(lowest, run.offset);
            highest = std::max(highest, run.offset + std::ssize(run.bytes));
        }
        behind_ = std::max(behind_, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) - lowest));
        ahead_ = std::max(ahead_, static_cast<std::size_t>(highest - static_cast<std::ptrdiff_t>(at)));
    }
    remaining_ = keys_.size();
    std::ranges::sort(keys_, {}, &Key::reversed);
}

void ReferenceSearch::Search(VFile& file) {
    std::string window;
    std::int64_t start = 0;  // where the window starts in the stream
    std::size_t next = 0;    // where in the window an extension that is not looked at yet may start
    for (bool ended = false; !ended && remaining_ > 0;) {
        const std::size_t filled = window.size();
        window.resize(filled + kPieceBytes);
        const std::size_t got = file.Read(window.data() + filled, 1, kPieceBytes);
        window.resize(filled + got);
        ended = got < kPieceBytes;

        // An extension is looked at once the window holds all that a reference may span after it.
        std::size_t at = window.find(extension_, next);
        for (; at != std::string::npos && (ended || at + ahead_ <= window.size()); at = window.find(extension_, at + 1))
            Match(window, start, at);
        next = at != std::string::npos ? at : window.size() - std::min(window.size(), extension_.size() - 1);

        const std::size_t passed = next - std::min(next, behind_);
        window.erase(0, passed);
        start += static_cast<std::int64_t>(passed);
        next -= passed;
    }
}

/// Walks the keys back from the extension at `at`, a byte at a time: those that share the bytes walked so far are
/// next to each other, and the ones that end there come first.
void ReferenceSearch::Match(std::string_view window, std::int64_t start, std::size_t at) {
    auto low = keys_.begin();
    auto high = keys_.end();
    for (std::size_t depth = 0; low != high; ++depth) {
        for (; low != high && low->reversed.size() == depth; ++low) Compare(*low, window, start, at);
        if (depth == at) return;
        const auto byteAt = [depth](const Key& key) { return Byte(key.reversed[depth]); };
        const auto same = std::ranges::equal_range(low, high, Byte(window[at - 1 - depth]), {}, byteAt);
        low = same.begin();
        high = same.end();
    }
}

/// The window holds all that the reference may span here, or the stream ends within it.
void ReferenceSearch::Compare(const Key& key, std::string_view window, std::int64_t start, std::size_t at) {
    if (found_[key.index]) return;
    const std::int64_t first = start + static_cast<std::int64_t>(at) - static_cast<std::int64_t>(key.extension);
    const SampleReference reference = make_(key.index);
    const bool all = std::ranges::all_of(reference.runs, [&](const SampleReference::Run& run) {
        const std::int64_t from = first + run.offset - start;
        if (from < 0) return false;  // before the stream
        const auto offset = std::min(static_cast<std::size_t>(from), window.size());
        return window.substr(offset, run.bytes.size()) == run.bytes;
    });
    if (!all) return;
    found_[key.index] = true;
    --remaining_;
}

}  // namespace vorlane
