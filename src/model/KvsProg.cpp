// A program's place in the tree, its voice and its records.

#include "model/KvsProg.h"

#include <algorithm>
#include <iterator>

namespace vorlane {
namespace {

KvsProgParam ParamOf(KvsEnvType role) {
    switch (role) {
        case KvsEnvType::kModulation: return KvsProgParam::kEnvMod;
        case KvsEnvType::kAuxiliary: return KvsProgParam::kEnvAux;
        default: return KvsProgParam::kEnvAmp;
    }
}

template <class Pointer>
Pointer ElementOrNull(const std::vector<Pointer>& pointers, int index) {
    return index >= 0 && index < std::ssize(pointers) ? pointers[index] : nullptr;
}

// Lists samples in zone order. A sample that is met more than once is listed each time, so callers
// must cope with duplicates.
std::vector<KvsSamp*> SamplesOfZones(const KvsProg& program) {
    std::vector<KvsSamp*> samples;
    for (const KvsProg& zone : program.Zones()) {
        if (!zone.GetVoice()) continue;
        for (KvsSamp& sample : zone.GetVoice()->Samples()) samples.push_back(&sample);
    }
    return samples;
}

}  // namespace

KvsProg& KvsProg::operator=(const KvsProg& other) {
    SetName(other.GetName());
    // The settings include the marks that say which of them are set, so they have to travel
    // together with the envelopes that some of the marks stand for.
    settings_ = other.settings_;
    // The copy gets a voice object of its own, which SplitBadStereo needs to remove different
    // samples from each side. The zone groups, in contrast, stay shared.
    voice_ = other.voice_ ? std::make_unique<KvsVoice>(*other.voice_) : nullptr;
    envs_ = other.envs_;
    dims_ = other.dims_;
    mods_ = other.mods_;
    lfos_ = other.lfos_;
    groups_ = other.groups_;
    return *this;
}

KvsProg& KvsProg::CreateProgram(std::string_view name) {
    return AddChild(std::make_unique<KvsProg>(name));
}

KvsProg* KvsProg::GetNextZone(const KvsProg* zone) const {
    // GetNextLeaf takes a childless node for its own leaf, but without a voice that leaf is not a
    // zone.
    if (ChildCount() == 0 && !voice_) return nullptr;
    return static_cast<KvsProg*>(GetNextLeaf(zone));
}

KvsProg* KvsProg::GetNextZoneParent(const KvsProg* parent) const {
    // The next branch may hold groups of groups, so the loop goes down until the first child has
    // no children. Testing the first child is enough because siblings are either all zones or all
    // groups. A node without children is returned as it is.
    auto* node = parent ? static_cast<KvsProg*>(GetNextBranch(*parent)) : const_cast<KvsProg*>(this);
    while (node && node->GetChild() && node->GetChild()->GetChild()) node = node->GetChild();
    return node;
}

int KvsProg::ZoneCount() const {
    return static_cast<int>(std::ranges::distance(Zones()));
}

bool KvsProg::HasCrossFade() const {
    return IsSet(KvsProgParam::kCrossfade) || std::ranges::any_of(Children(), &KvsProg::HasCrossFade);
}

bool KvsProg::HasDim() const {
    return !dims_.empty() || std::ranges::any_of(Children(), &KvsProg::HasDim);
}

bool KvsProg::HasReleaseTrigger() const {
    return settings_.releaseTrigger != 0 || std::ranges::any_of(Children(), &KvsProg::HasReleaseTrigger);
}

KvsVoice& KvsProg::CreateVoice() {
    if (!voice_) voice_ = std::make_unique<KvsVoice>();
    return *voice_;
}

int KvsProg::IndexSamples() {
    const std::vector<KvsSamp*> samples = SamplesOfZones(*this);
    // Clears the numbers of an earlier call, which the next loop would otherwise take for samples
    // already counted. With samples A, B, A the result is A = 0, B = 1 and a count of 2.
    for (KvsSamp* sample : samples) sample->SetIndex(KvsSamp::kNoIndex);
    int count = 0;
    for (KvsSamp* sample : samples) {
        if (sample->GetIndex() == KvsSamp::kNoIndex) sample->SetIndex(count++);
    }
    return count;
}

KvsSamp* KvsProg::GetSampleByIndex(int index) const {
    const std::vector<KvsSamp*> samples = SamplesOfZones(*this);
    // Finds a sample by the number stored in it, so IndexSamples must have run on this node since
    // its samples last changed.
    const auto found = std::ranges::find(samples, index, &KvsSamp::GetIndex);
    return found != samples.end() ? *found : nullptr;
}

KvsEnv& KvsProg::CreateEnv(KvsEnvUnit unit, KvsEnvType role) {
    return AddEnv(KvsEnv(unit, role));
}

KvsEnv& KvsProg::AddEnv(const KvsEnv& env) {
    // The mark and the list change together, here and in DeleteEnvs, so that IsSet can be asked
    // about an envelope.
    SetParam(ParamOf(env.GetType()), true);
    return envs_.emplace_back(env);
}

void KvsProg::DeleteEnvs(KvsEnvType role) {
    SetParam(ParamOf(role), false);
    envs_.remove_if([role](const KvsEnv& env) { return env.GetType() == role; });
}

const KvsEnv* KvsProg::FindEnv(KvsEnvType role) const {
    // An envelope of this node hides those of the same role further up; the search moves to the
    // parent only when this node has none.
    const auto own = std::ranges::find(envs_, role, &KvsEnv::GetType);
    if (own != envs_.end()) return &*own;
    return GetParent() ? GetParent()->FindEnv(role) : nullptr;
}

template <class Record>
std::vector<const Record*> KvsProg::InheritedRecords(std::list<Record> KvsProg::*records) const {
    std::vector<const Record*> all;
    // Own records come first, then those of each ancestor. With two dimensions here and one on the
    // parent, index 2 is the parent's. The pointers refer into the nodes' lists and last only as
    // long as those records do.
    for (const KvsProg* node = this; node; node = node->GetParent()) {
        for (const Record& record : node->*records) all.push_back(&record);
    }
    return all;
}

std::vector<KvsDim> KvsProg::Dims() const {
    std::vector<KvsDim> dims;
    for (const KvsDim* dim : InheritedRecords(&KvsProg::dims_)) dims.push_back(*dim);
    return dims;
}

const KvsDim* KvsProg::GetDim(int index) const {
    return ElementOrNull(InheritedRecords(&KvsProg::dims_), index);
}

int KvsProg::DimCount() const {
    return static_cast<int>(InheritedRecords(&KvsProg::dims_).size());
}

const KvsMod* KvsProg::GetMod(int index) const {
    return ElementOrNull(InheritedRecords(&KvsProg::mods_), index);
}

int KvsProg::ModCount() const {
    return static_cast<int>(InheritedRecords(&KvsProg::mods_).size());
}

const KvsLfo* KvsProg::GetLfo(int index) const {
    return index >= 0 && index < LfoCount() ? &*std::next(lfos_.begin(), index) : nullptr;
}

std::shared_ptr<KvsGroup> KvsProg::CreateGroup() {
    return groups_.emplace_back(std::make_shared<KvsGroup>());
}

std::shared_ptr<KvsGroup> KvsProg::GetGroup(int index) const {
    return ElementOrNull(groups_, index);
}

}  // namespace vorlane
