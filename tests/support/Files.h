#pragma once

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace vorlane::test {

/// The whole file; empty when it is missing.
std::string ReadFile(const std::string& path);
/// Creates the folders above the file, too.
void WriteFile(const std::string& path, std::string_view bytes);
/// Every file in and below a folder, hidden ones included, as sorted relative paths.
std::vector<std::string> ListFiles(const std::string& folder);

/// Whether sndfile-info reads the sound file to its end without a complaint.
testing::AssertionResult PassesSndfileInfo(const std::string& path);

/// A full disk: while it exists, this process cannot write beyond `bytes` in any file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::int64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t handler_;
};

}  // namespace vorlane::test
