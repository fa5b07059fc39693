#include "fileio/VFile.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "util/Text.h"

namespace vorlane {
namespace {

/// Elements are swapped on their way out in pieces of this many bytes, which leaves the caller's buffer alone.
constexpr std::size_t kSwapPiece = 4096;

void ReverseElements(std::uint8_t* bytes, std::size_t elementSize, std::size_t count) {
    for (; count > 0; --count, bytes += elementSize) std::reverse(bytes, bytes + elementSize);
}

}  // namespace

bool VFile::OpenRead(const std::string& path, std::endian order) {
    return Open(path, order, Mode::kRead, &VFile::OnOpenRead);
}

bool VFile::OpenWrite(const std::string& path, std::endian order) {
    return Open(path, order, Mode::kWrite, &VFile::OnOpenWrite);
}

bool VFile::OpenUpdate(const std::string& path, std::endian order) {
    return Open(path, order, Mode::kUpdate, &VFile::OnOpenUpdate);
}

bool VFile::Open(std::string path, std::endian order, Mode mode, Opener opener) {
    std::ignore = Close();
    DeletePlugin();
    error_.clear();
    path_ = std::move(path);
    order_ = order;
    mode_ = mode;
    open_ = (this->*opener)(path_);
    return open_ || Fail("it cannot be opened");
}

bool VFile::Close() {
    if (open_) {
        if (plugin_ && WriteMode()) plugin_->Finish();
        OnClose();
    }
    open_ = false;
    position_ = size_ = writtenBytes_ = 0;
    return !Failed();
}

std::size_t VFile::Read(void* buffer, std::size_t elementSize, std::size_t count) {
    if (plugin_) return plugin_->Read(buffer, elementSize * count);
    const std::size_t length = DirectRead(buffer, elementSize * count);
    if (Swaps(elementSize)) ReverseElements(static_cast<std::uint8_t*>(buffer), elementSize, length / elementSize);
    return length;
}

std::size_t VFile::Write(const void* buffer, std::size_t elementSize, std::size_t count) {
    if (!open_) return 0;
    writtenBytes_ += static_cast<std::int64_t>(elementSize * count);
    if (!plugin_) return Put(&VFile::OnWrite, buffer, elementSize, count);
    plugin_->Write(buffer, elementSize * count);
    return 1;
}

std::size_t VFile::Update(const void* buffer, std::size_t elementSize, std::size_t count) {
    return open_ ? Put(&VFile::OnUpdate, buffer, elementSize, count) : 0;
}

std::size_t VFile::DirectRead(void* buffer, std::size_t length) {
    if (!open_ || length == 0 || position_ < 0 || position_ >= size_) return 0;
    length = OnRead(position_, buffer, std::min(length, static_cast<std::size_t>(size_ - position_)));
    position_ += static_cast<std::int64_t>(length);
    return length;
}

std::size_t VFile::DirectWrite(const void* buffer, std::size_t length) {
    return open_ ? Put(&VFile::OnWrite, buffer, 1, length) : 0;
}

std::size_t VFile::Put(Output output, const void* buffer, std::size_t elementSize, std::size_t count) {
    const auto put = [&](const void* bytes, std::size_t length) {
        (this->*output)(position_, bytes, length);
        position_ += static_cast<std::int64_t>(length);
    };
    const std::size_t total = elementSize * count;
    if (total == 0) return 0;
    if (!Swaps(elementSize)) {
        put(buffer, total);
        return total;
    }
    if (elementSize > kSwapPiece) {
        Fail("a number is too wide to change its byte order");
        return 0;
    }
    std::array<std::uint8_t, kSwapPiece> piece;
    for (std::size_t done = 0; done < total;) {
        const std::size_t length = std::min(total - done, kSwapPiece / elementSize * elementSize);
        std::copy_n(static_cast<const std::uint8_t*>(buffer) + done, length, piece.data());
        ReverseElements(piece.data(), elementSize, length / elementSize);
        put(piece.data(), length);
        done += length;
    }
    return total;
}

int VFile::GetChar() {
    if (plugin_) return plugin_->GetChar();
    std::uint8_t byte = 0;
    return DirectRead(&byte, 1) == 1 ? byte : kEndOfData;
}

std::string VFile::GetLine(std::size_t maxLength) {
    std::string line;
    while (line.size() < maxLength && !line.ends_with('\n')) {
        const int byte = GetChar();
        if (byte == kEndOfData) break;
        line.push_back(static_cast<char>(byte));
    }
    return line;
}

void VFile::SetPlugin(std::unique_ptr<VFilePlug> plugin) {
    plugin_ = std::move(plugin);
    if (plugin_) plugin_->Init(*this, WriteMode());
}

bool VFile::Fail(std::string_view reason) {
    if (!Failed()) {
        error_ = Format("Cannot %s %s: %s", WriteMode() ? "write" : "read", path_.c_str(), std::string(reason).c_str());
    }
    return false;
}

}  // namespace vorlane
