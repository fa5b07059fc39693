#pragma once

#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/Bytes.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorlane::test {

/// A test of one file in a folder of its own.
class FileFixture : public testing::Test {
protected:
    /// Makes `bytes` the file's content and returns its path.
    const std::string& Holding(std::string_view bytes) {
        WriteFile(path_, bytes);
        return path_;
    }
    std::string Content() const { return ReadFile(path_); }

    /// Bytes that do not compress.
    static std::string RandomBytes(std::size_t count, unsigned seed = 1) {
        std::mt19937 random(seed);
        std::string bytes(count, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random());
        return bytes;
    }

    TempDir folder_;
    std::string path_ = folder_ / "file";
};

}  // namespace vorlane::test
