#pragma once

// What the fuzz targets share.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace vorlane::fuzz {

/// Makes a broken promise a finding.
inline void Require(bool condition, const char* promise) {
    if (condition) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

/// Puts the input into a file called `name`, in a temporary folder of this process, and returns its path.
inline std::string WriteInput(const std::string& name, std::span<const std::uint8_t> input) {
    static const struct Folder {
        Folder() { Require(mkdtemp(path.data()) != nullptr, "a temporary folder can be made"); }
        ~Folder() { std::filesystem::remove_all(path); }
        std::string path = std::filesystem::temp_directory_path() / "vorlane-fuzz-XXXXXX";
    } folder;

    std::string path = folder.path + "/" + name;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(input.data()), std::ssize(input)).flush();
    Require(file.good(), "the input can be written");
    return path;
}

}  // namespace vorlane::fuzz
