#include "fileio/VFilePlugZlib.h"

#include <algorithm>
#include <utility>

#include <zlib.h>

#include "fileio/VFile.h"

namespace vorlane {

VFilePlugZlib::VFilePlugZlib() : stream_(std::make_unique<z_stream>()) {}

VFilePlugZlib::~VFilePlugZlib() {
    if (state_ == State::kWriting) deflateEnd(stream_.get());
    if (state_ == State::kReading) inflateEnd(stream_.get());
}

void VFilePlugZlib::Init(VFile& file, bool write) {
    if (file_) return;
    file_ = &file;
    const int result = write ? deflateInit(stream_.get(), Z_DEFAULT_COMPRESSION) : inflateInit(stream_.get());
    if (result == Z_OK) {
        state_ = write ? State::kWriting : State::kReading;
    } else {
        file.Fail(zError(result));
    }
}

void VFilePlugZlib::Write(const void* buffer, std::size_t length) {
    if (state_ != State::kWriting || ended_) return;
    for (std::span rest(static_cast<const std::uint8_t*>(buffer), length); !rest.empty();) {
        const std::size_t piece = std::min(rest.size(), input_.size() - inputFill_);
        std::copy_n(rest.data(), piece, input_.data() + inputFill_);
        inputFill_ += piece;
        rest = rest.subspan(piece);
        if (inputFill_ == input_.size()) Compress(Z_NO_FLUSH);
    }
}

void VFilePlugZlib::Finish() {
    if (state_ != State::kWriting || std::exchange(ended_, true)) return;
    Compress(Z_FINISH);
}

void VFilePlugZlib::Compress(int flush) {
    stream_->next_in = input_.data();
    stream_->avail_in = static_cast<uInt>(std::exchange(inputFill_, 0));
    int result = Z_OK;
    do {
        stream_->next_out = output_.data();
        stream_->avail_out = kBufferSize;
        result = deflate(stream_.get(), flush);
        Emit(*file_, std::span(output_).first(kBufferSize - stream_->avail_out), result == Z_STREAM_END);
    } while (result == Z_OK && (stream_->avail_out == 0 || flush == Z_FINISH));
    if (flush == Z_FINISH && result != Z_STREAM_END) file_->Fail(zError(result));
}

void VFilePlugZlib::Emit(VFile& file, std::span<const std::uint8_t> bytes, bool /*last*/) {
    file.DirectWrite(bytes.data(), bytes.size());
}

int VFilePlugZlib::GetChar() {
    std::uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : VFile::kEndOfData;
}

std::size_t VFilePlugZlib::Read(void* buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length && (!expanded_.empty() || Expand())) {
        const std::size_t piece = std::min(length - done, expanded_.size());
        std::copy_n(expanded_.data(), piece, static_cast<std::uint8_t*>(buffer) + done);
        expanded_ = expanded_.subspan(piece);
        done += piece;
    }
    return done;
}

bool VFilePlugZlib::Expand() {
    if (state_ != State::kReading || ended_) return false;
    if (stream_->avail_in == 0) {
        stream_->next_in = input_.data();
        stream_->avail_in = static_cast<uInt>(file_->DirectRead(input_.data(), input_.size()));
    }
    stream_->next_out = output_.data();
    stream_->avail_out = kBufferSize;
    const int result = inflate(stream_.get(), Z_NO_FLUSH);
    expanded_ = std::span(output_).first(kBufferSize - stream_->avail_out);
    ended_ = result != Z_OK;
    if (ended_ && result != Z_STREAM_END) file_->Fail("its compressed data is damaged");
    return true;
}

}  // namespace vorlane
