/*
 * Gives each dimension the next free bits of a cell number: 3 zones take 2 bits, so a following
 * dimension has shift 2 and cell (1, 1) is 1 + 4 = 5.
 */
#include "export/CGigaRegion.h"

namespace vorlane {

bool CGigaRegion::AddDim(int type, int zones) {
    int bits = 1;
    while ((1 << bits) < zones) ++bits;
    // Each dimension takes at least one bit, so this limit also keeps dims_ within its five slots.
    if (usedBits_ + bits > kMaxBits) return false;
    dims_[dimCount_++] = {.type = type, .bits = bits, .shift = usedBits_};
    usedBits_ += bits;
    return true;
}

int CGigaRegion::Index(const Cell& cell) const {
    int index = 0;
    for (int slot = 0; slot < dimCount_; ++slot) index += cell[slot] << DimShift(slot);
    return index;
}

}  // namespace vorlane
