#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fileio/VFilePlug.h"

namespace vorlane {

/// A file addressed by byte position, which converts numbers between the host's byte order and its own and can
/// route its bytes through a plug-in. A derived class supplies the medium.
///
/// The first failure is remembered until the next open, so a writer checks once, when it closes the file.
/// One thread at a time.
class VFile {
public:
    static constexpr int kEndOfData = -1;

    VFile() = default;
    VFile(const VFile&) = delete;
    VFile& operator=(const VFile&) = delete;
    virtual ~VFile() = default;

    /// Each closes what was open, drops the plug-in and forgets earlier failures.
    [[nodiscard]] bool OpenRead(const std::string& path, std::endian order = std::endian::little);
    [[nodiscard]] bool OpenWrite(const std::string& path, std::endian order = std::endian::little);
    /// Opens an existing file for Update.
    [[nodiscard]] bool OpenUpdate(const std::string& path, std::endian order = std::endian::little);
    /// Finishes the plug-in's stream and closes. False when anything failed since the open, or the open itself.
    [[nodiscard]] bool Close();

    /// Reads `count` elements in host order. Returns the bytes read, fewer at the end of the file.
    /// What comes through a plug-in is not byte-swapped.
    std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count);
    /// Writes `count` elements in the file's order. Returns the bytes taken: 0 when the file is not open, and 1
    /// when a plug-in took them (not byte-swapped).
    std::size_t Write(const void* buffer, std::size_t elementSize, std::size_t count);
    /// Overwrites elements of a file opened by OpenUpdate.
    std::size_t Update(const void* buffer, std::size_t elementSize, std::size_t count);

    /// Raw bytes at the position, past the plug-in.
    std::size_t DirectRead(void* buffer, std::size_t length);
    std::size_t DirectWrite(const void* buffer, std::size_t length);

    /// The next byte, or kEndOfData.
    int GetChar();
    /// The bytes up to and including the next newline, at most `maxLength`. Empty at the end of the data.
    std::string GetLine(std::size_t maxLength);
    void Print(std::string_view text) { Write(text.data(), 1, text.size()); }

    /// Routes all further reading or writing through `plugin`. Call it after the open.
    void SetPlugin(std::unique_ptr<VFilePlug> plugin);
    void DeletePlugin() { plugin_.reset(); }

    std::int64_t GetPos() const { return position_; }
    void SetPos(std::int64_t position) { position_ = position; }
    void Seek(std::int64_t delta) { position_ += delta; }
    void SeekEnd() { position_ = size_; }
    std::int64_t GetFileSize() const { return size_; }
    /// The bytes given to Write since the open.
    std::int64_t GetWrittenBytes() const { return writtenBytes_; }

    std::endian GetByteOrder() const { return order_; }
    void SetByteOrder(std::endian order) { order_ = order; }
    const std::string& GetFilePath() const { return path_; }
    bool IsOpen() const { return open_; }
    bool WriteMode() const { return mode_ != Mode::kRead; }
    bool UpdateMode() const { return mode_ == Mode::kUpdate; }

    /// Marks the file as failed, unless it is already. `reason` completes "Cannot read (or write) <path>: ".
    /// Returns false, for `return file.Fail("...")`.
    bool Fail(std::string_view reason);
    bool Failed() const { return !error_.empty(); }
    /// The first failure since the open, as a sentence that names the file. Outlives Close.
    const std::string& GetError() const { return error_; }

protected:
    virtual bool OnOpenRead(const std::string& /*path*/) { return false; }
    virtual bool OnOpenWrite(const std::string& /*path*/) { return false; }
    virtual bool OnOpenUpdate(const std::string& /*path*/) { return false; }
    /// Never asked for bytes outside the file's size.
    virtual std::size_t OnRead(std::int64_t /*position*/, void* /*buffer*/, std::size_t /*length*/) { return 0; }
    virtual std::size_t OnWrite(std::int64_t /*position*/, const void* /*buffer*/, std::size_t /*length*/) { return 0; }
    virtual std::size_t OnUpdate(std::int64_t /*position*/, const void* /*buffer*/, std::size_t /*length*/) {
        return 0;
    }
    virtual void OnClose() = 0;

    void SetFileSize(std::int64_t size) { size_ = size; }
    /// As Fail, for a failure that comes with a whole sentence.
    void SetError(const std::string& error) { error_ = error; }

private:
    enum class Mode { kRead, kWrite, kUpdate };
    using Opener = bool (VFile::*)(const std::string&);
    using Output = std::size_t (VFile::*)(std::int64_t, const void*, std::size_t);

    bool Open(std::string path, std::endian order, Mode mode, Opener opener);
    std::size_t Put(Output output, const void* buffer, std::size_t elementSize, std::size_t count);
    bool Swaps(std::size_t elementSize) const { return order_ != std::endian::native && elementSize > 1; }

    std::string path_;
    std::string error_;
    std::endian order_ = std::endian::little;
    Mode mode_ = Mode::kRead;
    bool open_ = false;
    std::int64_t writtenBytes_ = 0;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::unique_ptr<VFilePlug> plugin_;
};

}  // namespace vorlane
