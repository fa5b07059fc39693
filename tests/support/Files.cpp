/*
 * Reads, writes and lists files for tests, has sndfile-info judge a sound file, and imitates a
 * full disk by lowering the process's own file size limit for a while.
 */
#include "support/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Process.h"

namespace vorlane::test {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ostringstream bytes;
    // A missing file has nothing to stream, which leaves the result empty.
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return std::move(bytes).str();
}

void WriteFile(const std::string& path, std::string_view bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(folder));
    }
    std::ranges::sort(files);
    return files;
}

testing::AssertionResult PassesSndfileInfo(const std::string& path) {
    const RunResult info = Run({"sndfile-info", path});
    // It says this of every odd number of audio bytes, even with the pad byte after them that its own files have.
    constexpr std::string_view kOddAudio = "*** 'data' chunk should be an even number of bytes in length.\n";
    std::string complaints = info.output;
    // Taken out first, because it contains "should be", which counts as a complaint below. The
    // result still shows the full output.
    if (const std::size_t at = complaints.find(kOddAudio); at != std::string::npos)
        complaints.erase(at, kOddAudio.size());
    const auto says = [&](std::string_view text) { return complaints.find(text) != std::string::npos; };
    const bool passes = says("\nEnd\n") && says("Signal Max") && !says("should be");
    return testing::AssertionResult(passes) << info.output;
}

// Ignoring SIGXFSZ lets a write beyond the limit fail with EFBIG; by default the signal ends the
// process.
FileSizeLimit::FileSizeLimit(std::int64_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &before_);
    // The hard limit stays, since an unprivileged process could not raise it again afterwards.
    const rlimit limit{static_cast<rlim_t>(bytes), before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, handler_);
}

}  // namespace vorlane::test
