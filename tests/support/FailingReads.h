#pragma once

#include <string>

namespace vorlane::test {

/// A disk that cannot be read back: while it exists, every `pread` of a file in `folder` (or below it) fails with an
/// input/output error. The file layer reads with nothing else. Writing, opening and renaming still work.
///
/// It replaces the C library's `pread` in the test program that uses it; without a FailingReads, that passes
/// everything on unchanged. Any thread.
class FailingReads {
public:
    explicit FailingReads(const std::string& folder);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

}  // namespace vorlane::test
