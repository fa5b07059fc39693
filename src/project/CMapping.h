#pragma once

#include <array>
#include <bitset>
#include <vector>

namespace vorlane {

class CExpRiff;
class CImpRiff;

/// Which keys are sampled at which velocities, and what part of the keyboard each sample then covers.
///
/// A plain value: a mapping template is a copy. Numbers outside 0..127 are never selected.
class CMapping {
public:
    static constexpr int kKeys = 128;
    static constexpr int kVelocities = 128;
    /// Starts a walk over the keys or velocities, and marks its end.
    static constexpr int kNone = -1;

    /// Keys or velocities, both ends included.
    struct Range {
        int low = 0;
        int high = 0;
        bool operator==(const Range&) const = default;
    };

    /// The place of one sample in a program.
    struct Cell {
        int key = kNone;
        int velocity = kNone;
        bool operator==(const Cell&) const = default;
    };

    int GetIndex() const { return index_; }

    /// The instrument's lowest and highest key. Selected keys outside are remembered, but not sampled or saved.
    void SetKeyRange(int low, int high);
    int GetLoKey() const { return lowKey_; }
    int GetHiKey() const { return highKey_; }
    bool KeyInRange(int key) const { return lowKey_ <= key && key <= highKey_; }

    void SetNote(int key, bool on);
    bool GetNote(int key) const;
    void NoteClear() { keys_.reset(); }

    void SetVelo(int velocity, bool on);
    bool GetVelo(int velocity) const;
    void VeloClear() { velocities_.reset(); }

    /// The nearest selected key in the key range, or the nearest selected velocity; kNone if there is none.
    int GetNextKey(int after) const;
    int GetPrevKey(int before) const;
    int GetNextVel(int after) const;
    int GetPrevVel(int before) const;

    /// The selected keys in the key range, ascending.
    std::vector<int> Keys() const;
    /// The selected velocities, ascending.
    std::vector<int> Velocities() const;
    /// Every mapped cell: key by key, and within a key velocity by velocity.
    std::vector<Cell> Cells() const;

    int NoteCount() const;
    int VeloCount() const;
    /// How many samples one program needs.
    int SampleCount() const { return NoteCount() * VeloCount(); }

    /// Where the gap between two selected neighbours is split: 0 right after the lower one, 1 right before the upper
    /// one. The setters update the ranges and pass on the result of that.
    bool SetKeyAdjust(float fraction);
    bool SetVelAdjust(float fraction);
    float GetKeyAdjust() const { return keyAdjust_; }
    float GetVelAdjust() const { return velocityAdjust_; }

    /// Shares out the key range (or 0..127) among what is selected; true if a split moved. Selecting and loading do
    /// not do this: call these before asking for a range.
    bool UpdateKeyRange();
    bool UpdateVelRange();
    /// What a selected key or velocity covers.
    Range GetKeyRange(int key) const;
    Range GetVelRange(int velocity) const;

    /// Writes the mapping's chunks into the open form.
    void SaveMap(CExpRiff& riff) const;
    /// Reads the chunks of the form just opened. False if one is missing or damaged; what was read is kept.
    [[nodiscard]] bool LoadMap(CImpRiff& riff);

private:
    int index_ = 0;
    int lowKey_ = 24;
    int highKey_ = 83;
    std::bitset<kKeys> keys_;
    std::bitset<kVelocities> velocities_;
    float keyAdjust_ = 0;
    float velocityAdjust_ = 0;
    std::array<Range, kKeys> keyRanges_{};
    std::array<Range, kVelocities> velocityRanges_{};
};

}  // namespace vorlane
