#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/KvsNode.h"

namespace vorlane {

/// The format of a sample's file. Every code from kWav upward is a file outside the bank.
enum class KvsFormat { kUnknown = 0, kWav = 26, kAiff = 27 };

/// How a sample plays. Every mode above kUnset loops.
enum class KvsPlay { kNoLoop = -1, kUnset = 0, kForward = 1, kAlternate = 3, kForwardRelease = 4 };

/// One sample file. Its name is the file's name without the extension, and its parent is its folder.
///
/// Positions are in frames, and ends are inclusive.
class KvsSamp : public KvsNode {
public:
    static constexpr int kNoIndex = -1;

    using KvsNode::KvsNode;
    /// Copies the name and every value; this sample keeps its place in its folder and its retain count.
    KvsSamp& operator=(const KvsSamp& other);

    /// Puts every value back to its default; the name and the folder stay.
    void Reset();

    /// Without `extension`, a name that ends in a dot and three characters is split.
    void SetFileName(std::string_view name, std::string_view extension = {});
    /// Keeps the first three characters after a leading dot, if any.
    void SetFileExtension(std::string_view extension);
    const std::string& GetFileExtension() const { return values_.extension; }
    std::string GetFileName() const;
    /// Ends with its separator; empty without a folder.
    std::string GetFolderPath() const;
    std::string GetFullPath() const { return GetFolderPath() + GetFileName(); }

    /// Attaches an object of the creator's, not owned: CMyBank attaches the VlpSamp.
    template <class T>
    void SetUserData(T* data) {
        values_.userData = data;
    }

    /// Null unless a pointer to exactly this type was attached.
    template <class T>
    T* GetUserData() const {
        T* const* data = std::any_cast<T*>(&values_.userData);
        return data ? *data : nullptr;
    }

    /// Counts the voices that play the sample. Its folder keeps it whatever the count.
    void Retain() { ++retainCount_; }
    void Release() { --retainCount_; }
    int RetainCount() const { return retainCount_; }

    void SetLoaded() { values_.loaded = true; }
    bool IsLoaded() const { return values_.loaded; }
    void SetMissing(bool missing) { values_.missing = missing; }
    bool IsMissing() const { return values_.missing; }

    // The writers' bookkeeping, so that a sample shared by several zones is numbered and written once.
    void SetSaved(bool saved) { values_.saved = saved; }
    bool IsSaved() const { return values_.saved; }
    void SetIndex(int index) { values_.index = index; }
    int GetIndex() const { return values_.index; }

    void SetId(int id) { values_.id = id; }
    int GetId() const { return values_.id; }

    void SetParameter(int rate, int bits, int channels);
    int SampleRate() const { return values_.rate; }
    int BitDepth() const { return values_.bits; }
    int NumberOfChannels() const { return values_.channels; }

    void SetFormat(KvsFormat format) { values_.format = format; }
    KvsFormat GetFormat() const { return values_.format; }
    bool IsExternal() const { return values_.format >= KvsFormat::kWav; }

    /// In bytes from the start of the file.
    void SetDataOffset(std::int32_t offset) { values_.dataOffset = offset; }
    std::int32_t DataOffset() const { return values_.dataOffset; }

    /// The root key.
    void SetPitch(int key) { values_.pitch = key; }
    int SamplePitch() const { return values_.pitch; }

    /// In cents.
    void SetTuno(int tune, int offset) { values_.tune = tune - offset; }
    int SampleTuno() const { return values_.tune; }

    /// An `end` of 0 stands for the last frame.
    void SetSize(std::int32_t size, std::int32_t start, std::int32_t end);
    std::int32_t SampleSize() const { return values_.size; }
    std::int32_t SampleStart() const { return values_.start; }
    std::int32_t SampleEnd() const { return values_.end; }

    void SetLoop(std::int32_t start, std::int32_t end);
    std::int32_t LoopStart() const { return values_.loopStart; }
    std::int32_t LoopEnd() const { return values_.loopEnd; }
    int LoopTuno() const { return values_.loopTune; }

    void SetPlayMode(KvsPlay mode) { values_.playMode = mode; }
    KvsPlay PlayMode() const { return values_.playMode; }
    bool IsLooped() const { return values_.playMode > KvsPlay::kUnset; }

private:
    struct Values {
        int rate = 0;
        int bits = 0;
        int channels = 0;
        KvsFormat format = KvsFormat::kUnknown;
        std::int32_t dataOffset = 0;
        std::string extension;

        int pitch = 60;
        int tune = 0;
        std::int32_t size = 0;
        std::int32_t start = 0;
        std::int32_t end = 0;
        KvsPlay playMode = KvsPlay::kNoLoop;
        std::int32_t loopStart = 0;
        std::int32_t loopEnd = 0;
        int loopTune = 0;

        int id = 0;
        int index = kNoIndex;
        bool loaded = false;
        bool saved = false;
        bool missing = false;
        std::any userData;
    };

    Values values_;
    int retainCount_ = 0;
};

}  // namespace vorlane
