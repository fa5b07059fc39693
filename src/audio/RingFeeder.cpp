/*
 * Streams PCM audio from a file into a ring as floats, in pieces of at most 8192 frames. Open
 * seeks to the first frame and sizes the buffer for one piece, which Feed then reuses until it has
 * enough frames or a read comes up short.
 */
#include "audio/RingFeeder.h"

#include <algorithm>

#include "audio/AudioRing.h"

namespace vorlane {

bool RingFeeder::Open(const std::string& path, const SampleFormat& format, std::int64_t firstFrame) {
    if (!file_.OpenRead(path)) return false;
    format_ = format;
    file_.SetPos(format.FrameOffset(firstFrame));
    bytes_.resize(static_cast<std::size_t>(kPieceFrames) * format.BytesPerFrame());
    return true;
}

void RingFeeder::Close() {
    static_cast<void>(file_.Close());  // nothing was written
}

int RingFeeder::Feed(AudioRing& ring, int frames) {
    const PcmFormat pcm = format_.GetPcmFormat();
    const std::size_t frameBytes = format_.BytesPerFrame();
    int fed = 0;
    while (fed < frames) {
        const std::size_t wanted = std::min(frames - fed, kPieceFrames);
        // The division drops a trailing partial frame: 10 bytes of 4-byte frames count as 2.
        const std::size_t read = file_.DirectRead(bytes_.data(), wanted * frameBytes) / frameBytes;
        const AudioRing::Regions room = ring.GetWriteRegions(read * format_.channels);
        const std::size_t decoded = DecodePcm(bytes_, pcm, room.first);
        // Free space may wrap at the ring's end, so the second region continues after the samples
        // that filled the first: 100 samples of 16 bits put it at byte 200.
        DecodePcm(std::span(bytes_).subspan(decoded * pcm.BytesPerSample()), pcm, room.second);
        ring.AdvanceWriteIndex(room.Size());
        fed += static_cast<int>(read);
        if (read < wanted) break;
    }
    return fed;
}

}  // namespace vorlane
