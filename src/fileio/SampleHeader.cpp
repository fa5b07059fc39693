/*
 * Recognises a WAV or AIFF file and fills a SampleFormat from its chunks. ReadSampleHeader checks
 * the form, sets the byte order and chooses a loader; the loader has ForEachChunk visit the chunks
 * in file order and collects what it needs, since they may come in different orders. Conclusions
 * that need several chunks wait until the walk is over, and LocateAudio then checks the format and
 * computes the frame count. Fields reads within a chunk's limits and yields 0 beyond them, so the
 * readers test Complete once after a group of fields.
 */
#include "fileio/SampleHeader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

constexpr std::int64_t kIdSize = 4;
constexpr std::int64_t kChunkHeaderSize = 8;
constexpr std::int64_t kFormHeaderSize = 12;
constexpr std::int64_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();

constexpr std::uint16_t kWaveInteger = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::int32_t kFloatBits = 32;
constexpr std::size_t kMaxMarkers = 8;

/// A stretch of the file, read field by field. Fields beyond its end are 0.
class Fields {
public:
    // The end is cut to the file size, so a chunk that announces more than the file holds yields
    // just the bytes that exist.
    Fields(VFile& file, std::int64_t start, std::int64_t end)
        : file_(file), position_(start), end_(std::min(end, file.GetFileSize())) {}

    template <typename Number>
    Number Next() {
        Number value = 0;
        Fetch(&value, sizeof value, 1);
        return value;
    }
    std::string NextId() {
        // An id that cannot be read stays four zero bytes, which match no chunk and do not count
        // as printable.
        std::string id(kIdSize, '\0');
        Fetch(id.data(), 1, id.size());
        return id;
    }
    void Skip(std::int64_t bytes) { position_ += bytes; }

    /// Whether every field so far was there.
    bool Complete() const { return position_ <= end_; }
    std::int64_t Position() const { return position_; }
    std::int64_t Remaining() const { return std::max<std::int64_t>(end_ - position_, 0); }

private:
    void Fetch(void* buffer, std::size_t elementSize, std::size_t count) {
        // Placed anew for each read, because other Fields objects, such as those of IsPadByte,
        // move the same file.
        file_.SetPos(position_);
        // The position advances even when nothing is read. Once a field is missing, Complete
        // therefore stays false, and later fields are 0 too.
        Skip(static_cast<std::int64_t>(elementSize * count));
        if (Complete()) file_.Read(buffer, elementSize, count);
    }

    VFile& file_;
    std::int64_t position_;
    std::int64_t end_;
};

/// Where the audio lies, cut to what the file holds.
struct AudioData {
    std::int64_t offset;
    std::int64_t length;
};

struct Marker {
    std::uint16_t id;
    std::uint32_t frame;
};

struct MarkerLoop {
    std::uint16_t beginId;
    std::uint16_t endId;
};

bool LooksLikeChunk(VFile& file, std::int64_t position, bool mustFit) {
    Fields header(file, position, file.GetFileSize());
    const bool printable = std::ranges::all_of(header.NextId(), [](char c) { return c >= ' ' && c <= '~'; });
    // Held in 64 bits, so a size above 2^31 does not turn negative and pass the comparison.
    const std::int64_t size = header.Next<std::uint32_t>();
    return printable && header.Complete() && (!mustFit || size <= header.Remaining());
}

/// Whether the byte after a chunk of odd size is a pad byte. Some programs write none, and some not a zero.
bool IsPadByte(VFile& file, std::int64_t position) {
    // Say a chunk's content ends at 25. If a chunk that fits the file starts at 25, there is no
    // pad byte.
    if (LooksLikeChunk(file, position, true)) return false;
    // Otherwise a fitting chunk at 26 proves the pad byte. If neither fits, a plausible header at
    // 25 still speaks against one, as a last chunk may announce more than the file holds. At the
    // end of the file the answer is true, which does no harm because the walk is over.
    return LooksLikeChunk(file, position + 1, true) || !LooksLikeChunk(file, position, false);
}

template <typename Visit>
void ForEachChunk(VFile& file, Visit visit) {
    for (std::int64_t position = kFormHeaderSize;
         position + kChunkHeaderSize <= file.GetFileSize() && !file.Failed();) {
        Fields header(file, position, position + kChunkHeaderSize);
        const std::string id = header.NextId();
        const std::int64_t size = header.Next<std::uint32_t>();
        // Worked out before the visit, so the next chunk is found however much the visitor reads.
        // It grows by at least 8 a round, so the loop ends even when sizes are 0.
        position = header.Position() + size;
        Fields content(file, header.Position(), position);
        visit(id, content);
        if (size % 2 != 0 && IsPadByte(file, position)) ++position;
    }
}

/// Checks the format and works out the frames, at most `announcedFrames`.
bool LocateAudio(VFile& file, SampleFormat& format, const std::optional<AudioData>& data,
                 std::int64_t announcedFrames = kMaxInt32) {
    // This check has to come first: it rules out 0 channels and 0 bits, and with them a division
    // by zero below.
    if (!format.IsSupported()) return file.Fail("its audio is not mono or stereo with 16, 24 or 32 bits");
    if (!data || data->offset > kMaxInt32) return file.Fail("it holds no audio");
    format.dataOffset = static_cast<std::int32_t>(data->offset);
    // An incomplete last frame is dropped: 1000 bytes of 24-bit stereo at 6 bytes a frame give 166
    // frames.
    format.size =
        static_cast<std::int32_t>(std::min({data->length / format.BytesPerFrame(), announcedFrames, kMaxInt32}));
    return !file.Failed();
}

// WAV

/// Returns the format tag.
std::uint16_t ReadWaveFormat(Fields& chunk, SampleFormat& format) {
    const auto tag = chunk.Next<std::uint16_t>();
    format.channels = chunk.Next<std::uint16_t>();
    // A rate above the int32 range turns negative here and is refused by IsSupported.
    format.rate = chunk.Next<std::int32_t>();
    chunk.Skip(6);  // byte rate, block align
    format.bits = chunk.Next<std::uint16_t>();
    return tag;
}

void ReadWaveLoop(Fields& chunk, SampleFormat& format) {
    chunk.Skip(28);  // manufacturer, product, period, unity note, pitch fraction, SMPTE format and offset
    const auto loops = chunk.Next<std::uint32_t>();
    chunk.Skip(12);  // sampler data size; the first loop's cue point and type
    const auto start = chunk.Next<std::int32_t>();
    const auto end = chunk.Next<std::int32_t>();
    // Unless the loop is complete and its numbers fit, the format keeps the loop values it came
    // with.
    if (loops == 0 || !chunk.Complete() || start < 0 || end < 0) return;
    format.fileLoopStart = start;
    format.fileLoopEnd = end - 1;
}

bool LoadWaveFile(VFile& file, SampleFormat& format) {
    std::uint16_t tag = 0;
    std::optional<AudioData> data;
    ForEachChunk(file, [&](const std::string& id, Fields& chunk) {
        if (id == "fmt ") tag = ReadWaveFormat(chunk, format);
        if (id == "smpl") ReadWaveLoop(chunk, format);
        // Notes just the place and length; the samples are not read here. If there are several
        // such chunks, the last one counts.
        if (id == "data") data = {chunk.Position(), chunk.Remaining()};
    });
    // Checked after the walk, when both tag and width are known. Without a "fmt " chunk the tag is
    // still 0 and the file is refused.
    if (tag != (format.bits == kFloatBits ? kWaveFloat : kWaveInteger)) {
        return file.Fail("its format is not plain 16-bit or 24-bit PCM, nor 32-bit float");
    }
    return LocateAudio(file, format, data);
}

// AIFF

/// Reads an 80-bit IEEE 754 extended number as an integer, ignoring its sign.
std::uint32_t Ieee2dw(Fields& chunk) {
    constexpr int kExponentMask = 0x7FFF;
    constexpr int kExponentBias = 16383 + 31;  // the upper half of the mantissa has 31 bits behind the point
    // For 44100 the exponent field is 0x400E, or 16398, and the upper mantissa 0xAC440000. The
    // shift is 16398 - 16414 = -16, and 0xAC440000 / 65536 is 44100.
    const int exponent = chunk.Next<std::uint16_t>() & kExponentMask;
    const double mantissa = chunk.Next<std::uint32_t>();
    chunk.Skip(4);  // the lower half
    // An exponent of all ones stands for infinity or NaN, so it gets a fixed result instead of
    // arithmetic.
    if (exponent == kExponentMask) return kExponentMask;
    constexpr double kLimit = std::numeric_limits<std::uint32_t>::max();
    // Limited before the cast, since converting a double that is out of range is undefined.
    return static_cast<std::uint32_t>(std::min(std::ldexp(mantissa, exponent - kExponentBias), kLimit));
}

/// Returns the number of frames.
std::uint32_t ReadAiffFormat(Fields& chunk, SampleFormat& format) {
    format.channels = chunk.Next<std::uint16_t>();
    const auto frames = chunk.Next<std::uint32_t>();
    format.bits = chunk.Next<std::uint16_t>();
    format.rate = static_cast<std::int32_t>(Ieee2dw(chunk));
    return frames;
}

std::optional<AudioData> ReadAiffSound(Fields& chunk) {
    const auto offset = chunk.Next<std::uint32_t>();
    chunk.Skip(4);  // block size
    // An offset beyond the chunk makes Complete false, and the file then counts as holding no
    // audio.
    chunk.Skip(offset);
    if (!chunk.Complete()) return std::nullopt;
    return AudioData{chunk.Position(), chunk.Remaining()};
}

void ReadAiffMarkers(Fields& chunk, std::vector<Marker>& markers) {
    for (int left = chunk.Next<std::uint16_t>(); left > 0 && markers.size() < kMaxMarkers; --left) {
        // Braces evaluate their elements from left to right, so the id is read before the frame.
        // Parentheses would not promise that order.
        const Marker marker{chunk.Next<std::uint16_t>(), chunk.Next<std::uint32_t>()};
        if (!chunk.Complete()) return;
        markers.push_back(marker);
        // A name of 4 characters skips 5 bytes and one of 5 also skips 5; with the length byte
        // both take 6. An empty name takes 2.
        chunk.Skip(chunk.Next<std::uint8_t>() | 1);  // the name, which with its length byte is padded to an even size
    }
}

std::optional<MarkerLoop> ReadAiffSustainLoop(Fields& chunk) {
    chunk.Skip(8);  // base note, detune, key range, velocity range, gain
    const auto playMode = chunk.Next<std::uint16_t>();
    const MarkerLoop loop{chunk.Next<std::uint16_t>(), chunk.Next<std::uint16_t>()};
    if (playMode == 0 || !chunk.Complete()) return std::nullopt;
    return loop;
}

bool LoadAiffFile(VFile& file, SampleFormat& format) {
    std::uint32_t frames = 0;
    std::optional<AudioData> data;
    std::vector<Marker> markers;
    std::optional<MarkerLoop> loop;
    ForEachChunk(file, [&](const std::string& id, Fields& chunk) {
        if (id == "COMM") frames = ReadAiffFormat(chunk, format);
        if (id == "SSND") data = ReadAiffSound(chunk);
        if (id == "MARK") ReadAiffMarkers(chunk, markers);
        if (id == "INST") loop = ReadAiffSustainLoop(chunk);
    });
    // Resolved after the walk, because the loop refers to markers by id and its chunk may come
    // before or after theirs.
    for (const Marker& marker : markers) {
        // A marker whose frame does not fit the int32 fields is passed over.
        if (!loop || marker.frame > kMaxInt32) continue;
        if (marker.id == loop->beginId) format.fileLoopStart = static_cast<std::int32_t>(marker.frame);
        if (marker.id == loop->endId) format.fileLoopEnd = static_cast<std::int32_t>(marker.frame);
    }
    // The announced count is an upper limit, so bytes behind the last announced frame are not
    // taken for audio.
    return LocateAudio(file, format, data, frames);
}

}  // namespace

bool ReadSampleHeader(VFile& file, SampleFormat& format) {
    Fields header(file, 0, kFormHeaderSize);
    const std::string id = header.NextId();
    header.Skip(4);  // the form's size, which an interrupted recording lacks
    const std::string type = header.NextId();

    const bool wave = id == "RIFF" && type == "WAVE";
    const bool aiff = id == "FORM" && type == "AIFF";
    if (!wave && !aiff) return file.Fail("it is neither a WAV nor an AIFF file");

    // The record arrives with the caller's values. Left in place, they could let a file without a
    // format chunk pass IsSupported.
    format.bits = format.rate = format.channels = 0;
    format.bigEndian = aiff;
    // Has to precede the loaders, which read multi-byte numbers. The ids above are read byte by
    // byte and do not depend on it.
    file.SetByteOrder(format.GetPcmFormat().order);
    return wave ? LoadWaveFile(file, format) : LoadAiffFile(file, format);
}

}  // namespace vorlane
