/*
 * Makes the folder on construction and removes it on destruction; without one, the test program
 * aborts.
 */
#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vorlane::test {

TempDir::TempDir() : path_(std::filesystem::temp_directory_path() / "vorlane-XXXXXX") {
    // mkdtemp replaces the X's in `path_` itself.
    if (!mkdtemp(path_.data())) {
        std::perror("Cannot make a temporary folder");
        std::abort();
    }
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

}  // namespace vorlane::test
