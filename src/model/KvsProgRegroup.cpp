// Reshapes a program into the kind of tree that a file format wants.

#include <algorithm>
#include <map>
#include <tuple>

#include "model/KvsProg.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

// When one envelope is missing, comparing the pointers gives true only if the other is missing
// too.
bool SimilarOrBothAbsent(const KvsEnv* a, const KvsEnv* b, float tolerance) {
    return a && b ? a->IsSimilar(*b, tolerance) : a == b;
}

/// The chosen properties that the zones of a group have exactly in common.
auto ExactProperties(const KvsProg& zone, unsigned flags) {
    // A property that was not chosen becomes the same constant for every zone, so it never
    // separates two of them. Release triggers count only as zero or not zero: zones with values 1
    // and 2 get equal keys.
    return std::tuple(flags & KvsProg::kByDims ? zone.Dims() : std::vector<KvsDim>(),
                      (flags & KvsProg::kByReleaseTrigger) && zone.GetReleaseTrigger() != 0,
                      flags & KvsProg::kByPitchTracking ? zone.PitchTracking() : 0.0f);
}

bool HaveSimilarEnvelopes(const KvsProg& a, const KvsProg& b, unsigned flags, float tolerance) {
    return (!(flags & KvsProg::kByEnvAmp) || SimilarOrBothAbsent(a.GetEnvAmp(), b.GetEnvAmp(), tolerance)) &&
           (!(flags & KvsProg::kByEnvMod) || SimilarOrBothAbsent(a.GetEnvMod(), b.GetEnvMod(), tolerance));
}

}  // namespace

/// Keys or velocities.
struct KvsProg::Axis {
    static const Axis kKeys;
    static const Axis kVelocities;

    // The label starts the names of the groups that SplitByRange creates. The member pointers let
    // the same code work on keys and on velocities; getRange gives the effective range, narrowed
    // by the ancestors.
    const char* label;
    KvsRange (KvsProg::*getRange)() const;
    void (KvsProg::*setRange)(int, int);
    void (KvsProg::*setFade)(int, int);
};

const KvsProg::Axis KvsProg::Axis::kKeys{"Key", &KvsProg::GetKeyRange, &KvsProg::SetKeyRange, &KvsProg::SetKeyFade};
const KvsProg::Axis KvsProg::Axis::kVelocities{"Vel", &KvsProg::GetVelRange, &KvsProg::SetVelRange,
                                               &KvsProg::SetVelFade};

std::vector<std::unique_ptr<KvsProg>> KvsProg::TakeChildren() {
    std::vector<std::unique_ptr<KvsProg>> children;
    // Ownership passes through a raw pointer because the list holds base class pointers. The cast
    // relies on the rule that children of a KvsProg are KvsProg too.
    for (auto& node : ChildList().TakeAll()) children.emplace_back(static_cast<KvsProg*>(node.release()));
    return children;
}

std::vector<KvsProg*> KvsProg::ZoneParents() const {
    std::vector<KvsProg*> parents;
    // The list is complete before the callers start to regroup, so the groups they add are not
    // visited themselves.
    for (KvsProg* parent = GetNextZoneParent(nullptr); parent; parent = GetNextZoneParent(parent)) {
        parents.push_back(parent);
    }
    return parents;
}

void KvsProg::Flatten() {
    std::vector<const KvsProg*> ancestors;
    // The ancestor list starts empty and leaves out this node, because the zones stay below it and
    // go on inheriting its settings.
    for (auto& child : TakeChildren()) AdoptZones(std::move(child), ancestors);
}

/// Appends the zones of `branch`, which used to hang below `ancestors` (outermost first), and deletes its groups.
void KvsProg::AdoptZones(std::unique_ptr<KvsProg> branch, std::vector<const KvsProg*>& ancestors) {
    if (branch->ChildCount() == 0) {
        // Merges from the nearest group outwards, in the order in which settings are inherited. A
        // zone from group B inside group A takes up B first, then A. The groups are still alive
        // here, since each is owned by a call further up that has not returned.
        for (const KvsProg* ancestor : ancestors | std::views::reverse) *branch += *ancestor;
        AddChild(std::move(branch));
        return;
    }
    ancestors.push_back(branch.get());
    // The groups inside the branch go the same way, depth first, which keeps the zones in their
    // old order.
    for (auto& child : branch->TakeChildren()) AdoptZones(std::move(child), ancestors);
    ancestors.pop_back();
}

void KvsProg::SplitByKey(bool sorted) {
    for (KvsProg* parent : ZoneParents()) parent->SplitByRange(Axis::kKeys, sorted);
}

void KvsProg::SplitByVel(bool sorted) {
    for (KvsProg* parent : ZoneParents()) parent->SplitByRange(Axis::kVelocities, sorted);
}

void KvsProg::SplitByRange(const Axis& axis, bool sorted) {
    std::vector<std::unique_ptr<KvsProg>> groups;
    std::map<KvsRange, KvsProg*> groupOfRange;
    std::vector<KvsProg*> destinations;
    // Ranges are read while the zones still hang below this node, since a detached zone would no
    // longer be narrowed by its ancestors. Each zone's group is noted at the zone's own place in
    // destinations.
    for (const KvsProg& zone : Children()) {
        const KvsRange range = (zone.*axis.getRange)();
        // A range not met before creates a null entry, which the reference then fills in for the
        // zones that follow. Keys 0 to 59 give a group named "Key[0:59]".
        KvsProg*& group = groupOfRange[range];
        if (!group) {
            group = groups.emplace_back(std::make_unique<KvsProg>()).get();
            group->SetName(Format("%s[%d:%d]", axis.label, range.low, range.high));
            (group->*axis.setRange)(range.low, range.high);
        }
        destinations.push_back(group);
    }
    // Sorting moves only the owning pointers, so the addresses in destinations stay valid. Groups
    // with the same low end keep the order in which they were met.
    if (sorted)
        std::ranges::stable_sort(groups, {}, [&axis](const auto& group) { return (*group.*axis.getRange)().low; });

    // TakeChildren returns the zones in the order of the loop above, so the two lists run in step.
    // The groups are attached last, when the old children are gone.
    auto destination = destinations.begin();
    for (auto& zone : TakeChildren()) (*destination++)->AddChild(std::move(zone));
    for (auto& group : groups) AddChild(std::move(group));
}

void KvsProg::SplitByGroup(unsigned flags, float tolerance) {
    for (KvsProg* parent : ZoneParents()) parent->GroupChildren(flags, tolerance);
}

void KvsProg::GroupChildren(unsigned flags, float tolerance) {
    // Similarity has no order, so envelopes are compared one by one, but only among groups that agree in the rest.
    std::map<decltype(ExactProperties(*this, flags)), std::vector<KvsProg*>> candidatesFor;
    for (auto& child : TakeChildren()) {
        // Until its group is known, the zone waits behind the groups, where it inherits what it did before.
        KvsProg& zone = AddChild(std::move(child));
        std::vector<KvsProg*>& candidates = candidatesFor[ExactProperties(zone, flags)];
        // A zone is compared with the envelopes of the group, which are those of its first zone.
        // Similarity therefore does not spread from zone to zone: each member is within the
        // tolerance of the first, but two later ones may differ by more.
        const auto found = std::ranges::find_if(
            candidates, [&](const KvsProg* group) { return HaveSimilarEnvelopes(*group, zone, flags, tolerance); });
        KvsProg* group = found != candidates.end() ? *found : nullptr;
        if (!group) {
            // Placing the group just before the waiting zone puts it behind all earlier groups, so
            // groups stand in the order in which their first zones were met.
            group = candidates.emplace_back(&zone.InsertBefore(std::make_unique<KvsProg>()));
            // Must come before the zone is detached, because some of the values copied may be
            // inherited from this node or above.
            group->TakeSharedProperties(zone, flags);
        }
        group->AddChild(zone.Detach());
        zone.DropSharedProperties(flags);
    }
}

void KvsProg::TakeSharedProperties(const KvsProg& zone, unsigned flags) {
    // Only the zone's own dimensions are copied; the inherited ones reach the group from the same
    // ancestors.
    if (flags & kByDims) dims_ = zone.dims_;
    if (flags & kByReleaseTrigger) SetReleaseTrigger(zone.GetReleaseTrigger());
    if (flags & kByPitchTracking) SetPitchTracking(zone.PitchTracking());
    // The envelope may come from an ancestor, in which case the group gets a copy of its own.
    if ((flags & kByEnvAmp) && zone.GetEnvAmp()) AddEnv(*zone.GetEnvAmp());
    if ((flags & kByEnvMod) && zone.GetEnvMod()) AddEnv(*zone.GetEnvMod());
}

// Once these are gone, the zone inherits them from its group, so its envelopes become those of the
// group's first zone. Release trigger and pitch tracking stay on the zone.
void KvsProg::DropSharedProperties(unsigned flags) {
    if (flags & kByDims) dims_.clear();
    if (flags & kByEnvAmp) DeleteEnvs(KvsEnvType::kAmplitude);
    if (flags & kByEnvMod) DeleteEnvs(KvsEnvType::kModulation);
}

void KvsProg::SplitByDimTree() {
    if (!HasDim()) return;
    const std::vector<KvsDim> inherited = Dims();
    // The parent is part of the key, so equal dimensions below different groups lead to separate
    // groups.
    std::map<std::pair<const KvsProg*, KvsDim>, KvsProg*> groupBelow;
    for (auto& child : TakeChildren()) {
        std::list<KvsDim> dims = std::exchange(child->dims_, {});
        dims.insert(dims.end(), inherited.begin(), inherited.end());
        KvsProg* parent = this;
        // Goes down one level per dimension, creating groups as needed. Children with dimensions
        // A, B and A, C share the group for A and part below it. A child without any dimension
        // goes directly under this node.
        for (const KvsDim& dim : dims) {
            KvsProg*& group = groupBelow[{parent, dim}];
            if (!group) {
                group = &parent->CreateProgram(DimLabel(dim));
                group->AddDim(dim);
            }
            parent = group;
        }
        parent->AddChild(std::move(child));
    }
}

std::string KvsProg::DimLabel(const KvsDim& dim) {
    const std::string range = Format("[%d:%d]", dim.low, dim.high);
    switch (dim.type) {
        case KvsDim::kModWheel: return "Modwheel" + range;
        case KvsDim::kBreath: return "Breath" + range;
        case KvsDim::kFoot: return "Foot" + range;
        // Pedal and release trigger are on or off, so only the low end is looked at and no range
        // is shown.
        case KvsDim::kDamper: return dim.low != 0 ? "Damper PedOn" : "Damper PedOff";
        case KvsDim::kReleaseTrigger: return dim.low != 0 ? "NoteOff" : "NoteOn";
        case KvsDim::kKeySwitch:
            return "Keyswitch " + NoteName(dim.low) + (dim.high != dim.low ? "-" + NoteName(dim.high) : "");
        default: return std::to_string(dim.type) + range;
    }
}

void KvsProg::MergeWith(const KvsProg& other) {
    // The mark tells whether the other node has a range of its own, but the range taken over is
    // its effective one, already narrowed by its ancestors.
    if (other.IsSet(KvsProgParam::kKeyRange)) SetKeyRange(other.GetKeyRange().low, other.GetKeyRange().high);
    if (other.IsSet(KvsProgParam::kVelRange)) SetVelRange(other.GetVelRange().low, other.GetVelRange().high);
    if (!other.IsSet(KvsProgParam::kDims)) return;
    for (const KvsDim& dim : other.Dims()) AddDim(dim);
}

void KvsProg::SplitBadStereo() {
    for (auto& child : TakeChildren()) {
        KvsProg& left = AddChild(std::move(child));
        left.SplitBadStereo();
        if (!left.voice_ || left.voice_->SampleCount() < 2 || left.voice_->CanInterleave()) continue;
        // The copy is made while the zone still has both samples; after that, the left zone keeps
        // sample 0 and the right one sample 1. The new zone lands directly behind the left one,
        // and is not visited itself because the loop runs over the children taken out before.
        KvsProg& right = CreateProgram() = left;
        left.voice_->RemoveSample(1);
        left.SetPano(-1.0f);
        right.voice_->RemoveSample(0);
        right.SetPano(1.0f);
    }
}

void KvsProg::DeleteDummyVoices() {
    for (auto& child : TakeChildren()) {
        // Goes down first, so that a group whose zones have all been dropped is already childless
        // when it is tested. A child that is not added back is deleted with the temporary list.
        child->DeleteDummyVoices();
        const bool sounds = child->ChildCount() > 0 || (child->voice_ && !child->voice_->IsDummy());
        if (sounds) AddChild(std::move(child));
    }
}

void KvsProg::ApplyKeyFade(int in, int out) {
    ApplyFade(Axis::kKeys, {in, out});
}

void KvsProg::ApplyVelFade(int in, int out) {
    ApplyFade(Axis::kVelocities, {in, out});
}

void KvsProg::ApplyFade(const Axis& axis, KvsFade limit) {
    // Children of equal range get equal fades, so it is enough to pair the distinct ranges. Where a range overlaps
    // several others, the one that occurs last among the children decides.
    std::map<KvsRange, KvsFade> fades;
    std::vector<KvsRange> ranges;
    // Reading backwards keeps the last occurrence of each range, and the later reversal restores
    // the direction: children with ranges A, B, A give B, A. Later entries overwrite earlier ones
    // below, so this order settles which overlap counts.
    for (const KvsProg& child : Children() | std::views::reverse) {
        const KvsRange range = (child.*axis.getRange)();
        if (fades.try_emplace(range).second) ranges.push_back(range);
    }
    std::ranges::reverse(ranges);

    for (const KvsRange& upper : ranges) {
        for (const KvsRange& lower : ranges) {
            // Pairs count only when the upper range starts inside the lower one and ends above it.
            // Equal ranges, ranges inside another and ranges that merely share one end value, such
            // as 0 to 60 and 60 to 100, are left out.
            if (!(lower.low < upper.low && upper.low < lower.high && lower.high < upper.high)) continue;
            // For 0 to 60 and 50 to 100 the overlap is 10. With limits of 5 in and 20 out, the
            // upper range fades in over 5 and the lower one fades out over 10.
            const int overlap = lower.high - upper.low;
            fades[upper].in = std::min(limit.in, overlap);
            fades[lower].out = std::min(limit.out, overlap);
        }
    }
    for (KvsProg& child : Children()) {
        const KvsFade fade = fades[(child.*axis.getRange)()];
        // A child whose range found no partner keeps the fade it had.
        if (fade != KvsFade{}) (child.*axis.setFade)(fade.in, fade.out);
    }
}

}  // namespace vorlane
