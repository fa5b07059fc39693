#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "export/KvsExport.h"
#include "fileio/VFile.h"

namespace vorlane {

/// Finds out which of many sample references the instrument files hold, reading each file once, piece by piece, and
/// keeping no more of it than the longest reference spans, however large the file.
///
/// A reference is known by a short key: the bytes before the extension in its first run, read backwards from the
/// extension. Where a file holds a key, the reference is made again and compared whole, so the keys are all that is
/// kept of a thousand references.
class ReferenceSearch {
public:
    /// Reference `index` of `count`; the same each time it is asked for.
    using MakeReference = std::function<SampleReference(std::size_t index)>;

    /// Each reference's first run holds the `extension`, which is not empty; a reference whose first run does not
    /// hold it is never found.
    ReferenceSearch(std::size_t count, std::string_view extension, MakeReference make);

    /// Reads on from the file's position to its end, through its plug-in if it has one.
    void Search(VFile& file);
    /// Whether a file searched so far holds that reference.
    const std::vector<bool>& Found() const { return found_; }

private:
    struct Key {
        std::string reversed;
        std::size_t index = 0;
        std::size_t extension = 0;  ///< where the extension starts in the first run
    };

    void Match(std::string_view window, std::int64_t start, std::size_t at);
    void Compare(const Key& key, std::string_view window, std::int64_t start, std::size_t at);

    std::string extension_;
    MakeReference make_;
    std::vector<Key> keys_;  ///< sorted by `reversed`
    std::vector<bool> found_;
    std::size_t remaining_ = 0;
    std::size_t behind_ = 0;  ///< the most that a reference spans before its extension
    std::size_t ahead_ = 0;   ///< the most from the start of its extension on
};

}  // namespace vorlane
