/*
 * Keeps the selected keys and velocities as two bit sets, and derives from them the cells to
 * sample and the range that each selected number covers. Walks, lists and splits of keys stay
 * within the key range, while those of velocities span 0..127. The derived ranges are stored
 * beside the selection and go stale when it changes. They are not saved: a file holds the
 * selection, the key range and the adjust factors.
 */
#include "project/CMapping.h"

#include <algorithm>
#include <span>

#include "project/ChunkFields.h"

namespace vorlane {
namespace {

using namespace fields;
using Selection = std::bitset<CMapping::kKeys>;

constexpr std::int32_t kMappingVersion = 1;
// LoadMap counts the chunks it knows against this, so it must grow with each chunk that SaveMap
// gains and LoadMap reads.
constexpr int kMappingChunks = 5;
constexpr CMapping::Range kAll{0, 127};

bool IsMidiNumber(int number) {
    return Within(number, kAll.low, kAll.high);
}

int NextIn(const Selection& selection, CMapping::Range range, int after) {
    // This also keeps after + 1 from overflowing. An `after` below the range, such as kNone,
    // starts at range.low.
    if (after >= range.high) return CMapping::kNone;
    for (int number = std::max(after + 1, range.low); number <= range.high; ++number) {
        if (selection[number]) return number;
    }
    return CMapping::kNone;
}

int PreviousIn(const Selection& selection, CMapping::Range range, int before) {
    if (before <= range.low) return CMapping::kNone;
    for (int number = std::min(before - 1, range.high); number >= range.low; --number) {
        if (selection[number]) return number;
    }
    return CMapping::kNone;
}

std::vector<int> AllIn(const Selection& selection, CMapping::Range range) {
    std::vector<int> numbers;
    for (int number = range.low; number <= range.high; ++number) {
        if (selection[number]) numbers.push_back(number);
    }
    return numbers;
}

/// Shares out `whole` among the selected numbers; true if a split moved.
bool Split(CMapping::Range whole, const std::vector<int>& selected, float adjust, std::span<CMapping::Range> ranges) {
    if (selected.empty()) return false;
    bool moved = false;
    ranges[selected.front()].low = whole.low;
    for (std::size_t i = 1; i < selected.size(); ++i) {
        const int lower = selected[i - 1];
        const int upper = selected[i];
        // The product is cut to a whole number: for keys 36 and 48 at 0.5, the 11 keys between
        // give 5, so the lower covers up to 41 and the upper starts at 42. At 0 the upper starts
        // at 37, at 1 at 48.
        const int lastOfLower = lower + static_cast<int>(static_cast<float>(upper - lower - 1) * adjust);
        // Compared before it is overwritten below. A change of the outer ends alone, as after a
        // new key range, does not count as moved.
        moved |= ranges[upper].low != lastOfLower + 1;
        ranges[lower].high = lastOfLower;
        ranges[upper].low = lastOfLower + 1;
    }
    ranges[selected.back()].high = whole.high;
    return moved;
}

void AddSelection(CExpRiff& riff, std::string_view id, const std::vector<int>& selected) {
    const auto chunk = riff.Chunk(id);
    for (const int number : selected) riff.AddLong(number);
}

bool GetSelection(CImpRiff& riff, std::string_view id, Selection& selection) {
    if (!riff.ChunkCmp(id)) return false;
    for (std::int32_t number = 0; riff.Remaining() >= sizeof number && riff.Get(number);) {
        // Checked first, since bitset::set throws for a number past its end. Bits are added to
        // what the set holds, so LoadMap clears it beforehand.
        if (!IsMidiNumber(number)) return riff.Fail("a key or velocity is out of range");
        selection.set(number);
    }
    return true;
}

}  // namespace

void CMapping::SetKeyRange(int low, int high) {
    lowKey_ = std::clamp(low, kAll.low, kAll.high);
    // The low key wins: 60 and 40 give 60..60, so the range is never empty.
    highKey_ = std::clamp(high, lowKey_, kAll.high);
}

void CMapping::SetNote(int key, bool on) {
    if (IsMidiNumber(key)) keys_[key] = on;
}

bool CMapping::GetNote(int key) const {
    return IsMidiNumber(key) && keys_[key];
}

void CMapping::SetVelo(int velocity, bool on) {
    if (IsMidiNumber(velocity)) velocities_[velocity] = on;
}

bool CMapping::GetVelo(int velocity) const {
    return IsMidiNumber(velocity) && velocities_[velocity];
}

int CMapping::GetNextKey(int after) const {
    return NextIn(keys_, {lowKey_, highKey_}, after);
}

int CMapping::GetPrevKey(int before) const {
    return PreviousIn(keys_, {lowKey_, highKey_}, before);
}

int CMapping::GetNextVel(int after) const {
    return NextIn(velocities_, kAll, after);
}

int CMapping::GetPrevVel(int before) const {
    return PreviousIn(velocities_, kAll, before);
}

std::vector<int> CMapping::Keys() const {
    return AllIn(keys_, {lowKey_, highKey_});
}

std::vector<int> CMapping::Velocities() const {
    return AllIn(velocities_, kAll);
}

std::vector<CMapping::Cell> CMapping::Cells() const {
    const auto velocities = Velocities();
    std::vector<Cell> cells;
    for (const int key : Keys()) {
        for (const int velocity : velocities) cells.push_back({key, velocity});
    }
    return cells;
}

int CMapping::NoteCount() const {
    // Goes through Keys to leave out selected keys outside the key range.
    return static_cast<int>(Keys().size());
}

int CMapping::VeloCount() const {
    return static_cast<int>(velocities_.count());
}

bool CMapping::SetKeyAdjust(float fraction) {
    Limit(fraction, 0, 1);
    keyAdjust_ = fraction;
    return UpdateKeyRange();
}

bool CMapping::SetVelAdjust(float fraction) {
    Limit(fraction, 0, 1);
    velocityAdjust_ = fraction;
    return UpdateVelRange();
}

bool CMapping::UpdateKeyRange() {
    return Split({lowKey_, highKey_}, Keys(), keyAdjust_, keyRanges_);
}

bool CMapping::UpdateVelRange() {
    return Split(kAll, Velocities(), velocityAdjust_, velocityRanges_);
}

CMapping::Range CMapping::GetKeyRange(int key) const {
    // A key that is not selected gives what was stored last, at first 0..0; a number outside
    // 0..127 gives 0..0 too.
    return IsMidiNumber(key) ? keyRanges_[key] : Range{};
}

CMapping::Range CMapping::GetVelRange(int velocity) const {
    return IsMidiNumber(velocity) ? velocityRanges_[velocity] : Range{};
}

void CMapping::SaveMap(CExpRiff& riff) const {
    AddChunk(riff, "vers", kMappingVersion);
    AddChunk(riff, "keyr", lowKey_, highKey_);
    AddChunk(riff, "kvra", keyAdjust_, velocityAdjust_);
    AddSelection(riff, "ksel", Keys());
    AddSelection(riff, "vsel", Velocities());
}

bool CMapping::LoadMap(CImpRiff& riff) {
    NoteClear();
    VeloClear();
    // Read into a local copy, so that a bad pair never reaches the members. Without the chunk the
    // present key range stays.
    Range range{lowKey_, highKey_};
    int knownChunks = 0;
    ReadChildren(riff, [&] {
        // A child chunk adds at most one, since the chain stops at the first match. The version
        // chunk is recognised, but its number is not read.
        knownChunks += riff.ChunkCmp("vers") || GetChunk(riff, "keyr", range.low, range.high) ||
                       GetChunk(riff, "kvra", keyAdjust_, velocityAdjust_) || GetSelection(riff, "ksel", keys_) ||
                       GetSelection(riff, "vsel", velocities_);
    });
    Limit(keyAdjust_, 0, 1);
    Limit(velocityAdjust_, 0, 1);
    if (!IsMidiNumber(range.low) || !Within(range.high, range.low, kAll.high)) {
        return riff.Fail("the key range is not valid");
    }
    SetKeyRange(range.low, range.high);
    // A missing chunk gives false without marking the file as failed.
    return !riff.Failed() && knownChunks == kMappingChunks;
}

}  // namespace vorlane
