#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "fileio/VFile.h"

namespace vorlane {

class FileReplacement;

/// A file on disk, read and written through one block of 4096 bytes.
///
/// While writing, the disk holds the complete blocks and the buffer holds the tail, so that appending and patching
/// a size a few bytes back cost no system call. Paths may be colon paths. One thread at a time.
///
/// A written file is complete only after Close: the destructor drops the tail.
class VFileDisk : public VFile {
public:
    static constexpr std::int64_t kBlockSize = 4096;

    VFileDisk();
    ~VFileDisk() override;

    /// Like OpenWrite, but what is at `path` stays untouched until Close has put the whole new file on the disk.
    /// After a failure (see also Fail), or without a Close, the new file is removed and the old one remains.
    [[nodiscard]] bool OpenReplacement(const std::string& path, std::endian order = std::endian::little);

    /// Four-character codes, kept for the owner; the file system has no place for them. A creator of 0 is ignored.
    void SetFileTypeAndCreator(std::uint32_t type, std::uint32_t creator);
    std::uint32_t GetFileType() const { return fileType_; }
    std::uint32_t GetCreator() const { return creator_; }

protected:
    bool OnOpenRead(const std::string& path) override;
    bool OnOpenWrite(const std::string& path) override;
    bool OnOpenUpdate(const std::string& path) override;
    std::size_t OnRead(std::int64_t position, void* buffer, std::size_t length) override;
    std::size_t OnWrite(std::int64_t position, const void* buffer, std::size_t length) override;
    std::size_t OnUpdate(std::int64_t position, const void* buffer, std::size_t length) override;
    void OnClose() override;

private:
    static constexpr int kClosed = -1;

    bool OpenExisting(const std::string& path, int flags);
    void Append(const std::uint8_t* bytes, std::int64_t length);
    void Overwrite(std::int64_t position, const std::uint8_t* bytes, std::int64_t length);
    std::int64_t TailStart() const { return GetFileSize() / kBlockSize * kBlockSize; }
    std::int64_t ReadDisk(std::int64_t position, std::uint8_t* bytes, std::int64_t length);
    void WriteDisk(std::int64_t position, const std::uint8_t* bytes, std::int64_t length);

    int descriptor_ = kClosed;
    std::array<std::uint8_t, kBlockSize> block_{};
    std::int64_t blockStart_ = 0;  ///< While reading: the buffer holds the file from here to blockEnd_.
    std::int64_t blockEnd_ = 0;
    bool replacing_ = false;  ///< Tells OnOpenWrite that OpenReplacement called it.
    std::unique_ptr<FileReplacement> replacement_;
    std::uint32_t fileType_ = 0;
    std::uint32_t creator_ = 0;
};

}  // namespace vorlane
