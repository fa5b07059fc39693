#pragma once

#include <cstddef>

namespace vorlane {

class VFile;

/// A filter between a VFile and its medium, such as a compressor.
///
/// The file owns its plug-in and hands it every Read and Write. The plug-in reaches the medium through the file's
/// DirectRead and DirectWrite, and reports trouble through the file's Fail.
class VFilePlug {
public:
    VFilePlug() = default;
    VFilePlug(const VFilePlug&) = delete;
    VFilePlug& operator=(const VFilePlug&) = delete;
    virtual ~VFilePlug() = default;

    /// Called when the plug-in is attached to an open file.
    virtual void Init(VFile& file, bool write) = 0;

    /// The next byte, or -1 at the end of the data.
    virtual int GetChar() { return 0; }
    /// Returns the bytes delivered, fewer than `length` at the end of the data.
    virtual std::size_t Read(void* /*buffer*/, std::size_t /*length*/) { return 0; }
    virtual void Write(const void* /*buffer*/, std::size_t /*length*/) {}
    /// Writes out what is still held back. Called just before a written file closes.
    virtual void Finish() {}
};

}  // namespace vorlane
