#pragma once

#include <array>

namespace vorlane {

class KvsProg;

/// The grid of one Giga region: up to five dimensions that share five bits, and a zone or null in each cell.
class CGigaRegion {
public:
    static constexpr int kMaxDims = 5;
    static constexpr int kMaxBits = 5;
    static constexpr int kMaxCells = 1 << kMaxBits;
    /// A position along each dimension, in the order in which they were added.
    using Cell = std::array<int, kMaxDims>;

    /// Adds a dimension with room for `zones`, rounded up to a power of two from 2. False if too few bits are left.
    [[nodiscard]] bool AddDim(int type, int zones);
    int DimCount() const { return dimCount_; }

    // Each is 0 for a slot that is not in use.
    int DimType(int slot) const { return dims_[slot].type; }
    int DimBits(int slot) const { return dims_[slot].bits; }
    int DimShift(int slot) const { return dims_[slot].shift; }
    int DimMask(int slot) const { return ((1 << DimBits(slot)) - 1) << DimShift(slot); }

    /// The first dimension runs fastest.
    int Index(const Cell& cell) const;
    void SetZone(const KvsProg* zone, const Cell& cell) { zones_[Index(cell)] = zone; }
    const KvsProg* GetZone(const Cell& cell) const { return zones_[Index(cell)]; }
    const KvsProg* GetZoneByIndex(int index) const { return zones_[index]; }
    /// The number of cells, empty ones included.
    int ZoneCount() const { return 1 << usedBits_; }

private:
    struct Dim {
        int type = 0;
        int bits = 0;
        int shift = 0;
    };

    std::array<Dim, kMaxDims> dims_{};
    int dimCount_ = 0;
    int usedBits_ = 0;
    std::array<const KvsProg*, kMaxCells> zones_{};
};

}  // namespace vorlane
