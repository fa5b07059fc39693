#include "fileio/VFileDisk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "util/FileReplacement.h"
#include "util/Text.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the user's umask

}  // namespace

VFileDisk::VFileDisk() = default;

VFileDisk::~VFileDisk() {
    DeletePlugin();  // it may write as it goes, which needs this class alive
    if (descriptor_ != kClosed) ::close(descriptor_);
}

bool VFileDisk::OpenReplacement(const std::string& path, std::endian order) {
    replacing_ = true;
    const bool opened = OpenWrite(path, order);
    replacing_ = false;
    return opened;
}

void VFileDisk::SetFileTypeAndCreator(std::uint32_t type, std::uint32_t creator) {
    fileType_ = type;
    if (creator != 0) creator_ = creator;
}

bool VFileDisk::OnOpenRead(const std::string& path) {
    return OpenExisting(path, O_RDONLY);
}

bool VFileDisk::OnOpenUpdate(const std::string& path) {
    return OpenExisting(path, O_RDWR);
}

bool VFileDisk::OpenExisting(const std::string& path, int flags) {
    // Without O_NONBLOCK, opening a named pipe would wait for its other end.
    descriptor_ = ::open(NativePath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK);
    if (descriptor_ == kClosed) return Fail(ErrnoText(errno));
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(std::exchange(descriptor_, kClosed));
        return Fail("it is not a file");
    }
    SetFileSize(status.st_size);
    return true;
}

bool VFileDisk::OnOpenWrite(const std::string& path) {
    std::string target = NativePath(path);
    if (replacing_) {
        replacement_ = std::make_unique<FileReplacement>(target);
        target = replacement_->GetTempPath();
    }
    descriptor_ = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
    if (descriptor_ != kClosed) return true;
    Fail(ErrnoText(errno));
    replacement_.reset();
    return false;
}

void VFileDisk::OnClose() {
    if (WriteMode() && !UpdateMode()) WriteDisk(TailStart(), block_.data(), GetFileSize() - TailStart());
    if (::close(std::exchange(descriptor_, kClosed)) != 0 && WriteMode()) Fail(ErrnoText(errno));
    if (replacement_ && !Failed() && !replacement_->Commit()) SetError(replacement_->GetError());
    replacement_.reset();
    blockStart_ = blockEnd_ = 0;
}

std::size_t VFileDisk::OnRead(std::int64_t position, void* buffer, std::size_t length) {
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const auto wanted = static_cast<std::int64_t>(length);
    // While the file is being written, the block is not a copy of the disk.
    if (wanted >= kBlockSize || WriteMode()) return ReadDisk(position, bytes, wanted);

    std::int64_t done = 0;
    while (done < wanted) {
        const std::int64_t at = position + done;
        if (at < blockStart_ || at >= blockEnd_) {
            blockStart_ = at / kBlockSize * kBlockSize;
            const std::int64_t held = std::min(kBlockSize, GetFileSize() - blockStart_);
            blockEnd_ = blockStart_ + ReadDisk(blockStart_, block_.data(), held);
            if (at >= blockEnd_) break;
        }
        const std::int64_t piece = std::min(wanted - done, blockEnd_ - at);
        std::memcpy(bytes + done, block_.data() + (at - blockStart_), piece);
        done += piece;
    }
    return done;
}

std::size_t VFileDisk::OnWrite(std::int64_t position, const void* buffer, std::size_t length) {
    if (UpdateMode()) return OnUpdate(position, buffer, length);
    if (!WriteMode() || position < 0 || position > GetFileSize()) {
        Fail("a write lies outside the file");
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    const auto total = static_cast<std::int64_t>(length);
    const std::int64_t overlap = std::min(total, GetFileSize() - position);
    if (overlap > 0) Overwrite(position, bytes, overlap);
    Append(bytes + overlap, total - overlap);
    return length;
}

std::size_t VFileDisk::OnUpdate(std::int64_t position, const void* buffer, std::size_t length) {
    WriteDisk(position, static_cast<const std::uint8_t*>(buffer), static_cast<std::int64_t>(length));
    return length;
}

void VFileDisk::Append(const std::uint8_t* bytes, std::int64_t length) {
    while (length > 0) {
        const std::int64_t fill = GetFileSize() - TailStart();
        std::int64_t piece = std::min(length, kBlockSize - fill);
        if (piece == kBlockSize) {
            // Whole blocks need not pass through the buffer.
            piece = length / kBlockSize * kBlockSize;
            WriteDisk(TailStart(), bytes, piece);
        } else {
            std::memcpy(block_.data() + fill, bytes, piece);
            if (fill + piece == kBlockSize) WriteDisk(TailStart(), block_.data(), kBlockSize);
        }
        SetFileSize(GetFileSize() + piece);
        bytes += piece;
        length -= piece;
    }
}

void VFileDisk::Overwrite(std::int64_t position, const std::uint8_t* bytes, std::int64_t length) {
    const std::int64_t onDisk = std::clamp<std::int64_t>(TailStart() - position, 0, length);
    WriteDisk(position, bytes, onDisk);
    if (onDisk < length)
        std::memcpy(block_.data() + (position + onDisk - TailStart()), bytes + onDisk, length - onDisk);
}

std::int64_t VFileDisk::ReadDisk(std::int64_t position, std::uint8_t* bytes, std::int64_t length) {
    std::int64_t done = 0;
    while (done < length) {
        const ssize_t count = ::pread(descriptor_, bytes + done, length - done, position + done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            Fail(count < 0 ? ErrnoText(errno) : "it became shorter while it was read");
            break;
        }
        done += count;
    }
    return done;
}

void VFileDisk::WriteDisk(std::int64_t position, const std::uint8_t* bytes, std::int64_t length) {
    for (std::int64_t done = 0; done < length && !Failed();) {
        const ssize_t count = ::pwrite(descriptor_, bytes + done, length - done, position + done);
        if (count > 0) {
            done += count;
        } else if (count == 0 || errno != EINTR) {
            Fail(ErrnoText(count == 0 ? ENOSPC : errno));
        }
    }
}

}  // namespace vorlane
