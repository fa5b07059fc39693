#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "fileio/SampleFormat.h"

namespace vorlane {

class CExpRiff;
class CImpRiff;
class VlpProg;

enum class LoopMode : std::int32_t {
    kNone = 0,
    kForward = 1,
    kForwardRelease = 2,  ///< loops while the key is held, then plays on to the end
    kAlternate = 3,       ///< forwards and backwards in turn
};

/// One cell of a program: the file recorded for a key at a velocity, its format, and the points edited on it.
///
/// Points are frames of the file, and both ends are included. The format, the size and the peaks are the fields of
/// SampleFormat. No lock: while the recorder or the loop search changes a record, no other thread may use it.
class VlpSamp : public SampleFormat {
public:
    /// The length that the setters give a sample or a loop whose ends were moved past each other.
    static constexpr std::int32_t kMinFrames = 1024;
    static constexpr std::int32_t kMaxCrossFade = 2'880'000;
    /// The checksum is the XOR of this many 32-bit words from the start of the file; 0 if it was never taken.
    static constexpr int kChecksumWords = 64;

    explicit VlpSamp(int key = 0, int velocity = 0, VlpProg* program = nullptr)
        : key_(key), velocity_(velocity), program_(program) {}

    /// Forgets everything but the cell and its program: the sample is no longer recorded.
    void Reset() { *this = VlpSamp(key_, velocity_, program_); }
    /// For a take whose file cannot be read now: the sample counts as not recorded, but the project file keeps the
    /// record as it is, so that opening the project again finds the take once its file is back. Whatever resets the
    /// record (a new take, a deletion) or replaces it (a dropped file) ends that.
    void SetAside();
    /// The record that SetAside kept, or null.
    const VlpSamp* GetSetAside() const { return setAside_.get(); }
    /// The take whose file this cell holds on to: this record when it is recorded, else the one set aside, else null.
    const VlpSamp* GetTake() const { return IsRecorded() ? this : GetSetAside(); }
    /// Ties the record set aside to this file, whatever its program is called from now on.
    void SetAsidePath(std::string path);
    /// The Reset before recording into `path`, which comes from VlpProg::SamplePath. If that is not the derived path
    /// (another cell's file has that name), it stays with the record as its explicit path.
    void BeginTake(const std::string& path);

    void SetKey(int key) { key_ = key; }
    int GetKey() const { return key_; }
    int GetVelocity() const { return velocity_; }
    void SetProgram(VlpProg* program) { program_ = program; }
    VlpProg* GetProgram() const { return program_; }

    /// The explicit path. Empty: the file lies in the sample folder, under the name that the program derives.
    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& GetPath() const { return path_; }

    /// Sets the length, and the end to the last frame.
    void SetSize(std::int32_t frames);
    std::int32_t GetSize() const { return size; }
    bool IsRecorded() const { return size > 0; }

    void SetChecksum(std::uint32_t checksum) { checksum_ = checksum; }
    std::uint32_t GetChecksum() const { return checksum_; }
    std::int32_t GetTuno() const { return tune_; }

    /// Marked in the key map. Not saved.
    void SetSelected(bool selected) { selected_ = selected; }
    bool IsSelected() const { return selected_; }

    std::int32_t GetSampleStart() const { return start_; }
    std::int32_t GetSampleEnd() const { return end_; }
    std::int32_t GetLoopStart() const { return loopStart_; }
    std::int32_t GetLoopEnd() const { return loopEnd_; }
    std::int32_t GetLoopFade() const { return crossFade_; }
    /// How the loop plays. A stored mode that names no kind plays forwards, since every mode but 0 is a loop; the
    /// file keeps the stored value.
    LoopMode GetLoopMode() const {
        return loopMode_ >= LoopMode::kNone && loopMode_ <= LoopMode::kAlternate ? loopMode_ : LoopMode::kForward;
    }
    bool IsLooped() const { return loopMode_ != LoopMode::kNone; }

    // Edits: each keeps its point inside the sample and in order with the others.

    void SetSampleStart(std::int32_t frame);
    void SetSampleEnd(std::int32_t frame);
    /// Moving a loop point also cuts the cross-fade to what still fits.
    void SetLoopStart(std::int32_t frame);
    void SetLoopEnd(std::int32_t frame);
    /// At most the loop's length, and the frames between the start and the loop.
    void SetLoopFade(std::int32_t frames);

    // For points that were worked out together. They are taken as they are.

    void SetSpan(std::int32_t start, std::int32_t end);
    void SetLoop(std::int32_t start, std::int32_t end, LoopMode mode);
    /// The loop points stay when the loop is switched off.
    void SetLoopMode(LoopMode mode) { loopMode_ = mode; }
    /// No loop; the cross-fade stays.
    void ResetLoop() { SetLoop(0, 0, LoopMode::kNone); }
    /// Does nothing: loops are written by the exporters only.
    void ExportLoop(const std::string& /*name*/) const {}

    /// Brings all points back inside the sample. A loop that does not fit becomes 0..0 and keeps its mode.
    void Verify();

    /// Attaches the first frames to play, interleaved, for streamed playback. The memory stays the caller's.
    void SetPreBuffer(const std::int16_t* samples, std::int32_t frames);
    const std::int16_t* GetPreBuffer(std::int32_t frame) const;
    /// In frames.
    std::int32_t PreBufferSize() const { return preBufferFrames_; }
    /// The same for floats.
    void SetPreLoad(std::span<const float> samples) { preLoad_ = samples; }
    std::span<const float> GetPreLoad() const { return preLoad_; }

    /// Writes the sample's chunks into the open form: those of the record set aside, if there is one.
    void Save(CExpRiff& riff) const;
    /// Reads the chunks of the form just opened and verifies the points. False, and reset, if they are damaged.
    [[nodiscard]] bool Load(CImpRiff& riff);

private:
    std::int32_t Inside(std::int64_t frame) const;
    void FitCrossFade();

    int key_;
    int velocity_;
    VlpProg* program_;
    std::string path_;
    bool selected_ = false;
    std::uint32_t checksum_ = 0;
    std::int32_t start_ = 0;
    std::int32_t end_ = 0;
    std::int32_t loopStart_ = 0;
    std::int32_t loopEnd_ = 0;
    LoopMode loopMode_ = LoopMode::kNone;
    std::int32_t crossFade_ = 0;
    std::int32_t tune_ = 0;   // only carried from file to file
    std::int32_t noise_ = 0;  // likewise
    const std::int16_t* preBuffer_ = nullptr;
    std::int32_t preBufferFrames_ = 0;
    std::span<const float> preLoad_;
    std::shared_ptr<const VlpSamp> setAside_;
};

}  // namespace vorlane
