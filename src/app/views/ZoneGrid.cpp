/*
 * Works out once, in the constructor, which pixels the keys and velocities of a mapping cover, and
 * then answers from these columns and rows what lies under a point or a rubber band. Both lists
 * run upwards from the lowest value and each entry starts where the last one ended, so a search
 * for the first match is enough. The grid does not follow later changes to the mapping or the view
 * and has to be built again.
 */
#include "app/views/ZoneGrid.h"

#include <algorithm>

#include "app/views/VelocityScale.h"
#include "toolkit/controls/KeyboardLayout.h"

namespace vorlane {
namespace {

constexpr int kNone = CMapping::kNone;

}  // namespace

ZoneGrid::ZoneGrid(const CMapping& mapping, XRect view, bool zoom) : mapping_(mapping) {
    const auto keyboard = zoom ? KeyboardLayout::OfOctaves(view, mapping.GetLoKey(), mapping.GetHiKey())
                               : KeyboardLayout(view, 0, CMapping::kKeys - 1);
    int left = keyboard.GetUpperPart(mapping.GetLoKey()).left;
    for (const int key : mapping.Keys()) {
        const int right = keyboard.GetUpperPart(mapping.GetKeyRange(key).high).right;
        const XRect ownKey = keyboard.GetUpperPart(key);
        columns_.push_back({key, left, right, (ownKey.left + ownKey.right) / 2});
        left = right;
    }

    const VelocityScale scale(view);
    int bottom = view.bottom;
    for (const int velocity : mapping.Velocities()) {
        // Leaves out velocities below the scale. The next row still starts at the bottom of the
        // view.
        if (velocity < VelocityScale::kLowest) continue;
        const int top = scale.GetTop(mapping.GetVelRange(velocity).high);
        rows_.push_back({velocity, top, bottom, scale.GetTop(velocity) + 1});
        bottom = top;
    }
}

/// The key of the first column that is not wholly left of x.
int ZoneGrid::GetKeyFrom(int x) const {
    const auto found = std::ranges::find_if(columns_, [x](const Column& column) { return x < column.right; });
    return found == columns_.end() ? kNone : found->key;
}

/// The velocity of the first row that is not wholly below y.
int ZoneGrid::GetVelocityFrom(int y) const {
    const auto found = std::ranges::find_if(rows_, [y](const Row& row) { return y > row.top; });
    return found == rows_.end() ? kNone : found->velocity;
}

CMapping::Cell ZoneGrid::GetCellAt(int x, int y) const {
    // GetKeyFrom gives the first column for a point left of them all. That suits a rubber band,
    // but a single point there must hit nothing.
    const bool leftOfColumns = columns_.empty() || x < columns_.front().left;
    return {leftOfColumns ? kNone : GetKeyFrom(x), GetVelocityFrom(y)};
}

std::optional<CMapping::Range> ZoneGrid::GetKeysIn(XRect band) const {
    const int first = GetKeyFrom(band.left);
    if (first == kNone) return std::nullopt;
    const int last = GetKeyFrom(band.right);
    const int next = last == kNone ? kNone : mapping_.GetNextKey(last);
    // With columns at keys 36, 48 and 60, a band over the first two gives 36 to 59. Without a next
    // key the range runs to the mapping's highest.
    return CMapping::Range{first, next == kNone ? mapping_.GetHiKey() : next - 1};
}

CMapping::Range ZoneGrid::GetVelocitiesIn(XRect band) const {
    const int first = GetVelocityFrom(band.bottom);
    const int last = GetVelocityFrom(band.top);
    const int next = last == kNone ? kNone : mapping_.GetNextVel(last);
    return {first == kNone ? 0 : first, next == kNone ? VelocityScale::kHighest : next - 1};
}

}  // namespace vorlane
