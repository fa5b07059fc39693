#pragma once

#include <bitset>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/KvsEnv.h"
#include "model/KvsNode.h"
#include "model/KvsProgSettings.h"
#include "model/KvsRecords.h"
#include "model/KvsVoice.h"

namespace vorlane {

/// A program, a group of zones or a zone: the top of a tree, one of its inner nodes or one of its leaves.
///
/// Every node can carry playing settings, which apply to all zones below it. Setters change this node alone. Getters
/// give the value in effect: unless one says otherwise, that of the nearest node, from here upward, where it was set.
/// Children must be KvsProg too, and siblings are either all zones or all groups.
class KvsProg : public KvsNode {
public:
    class ZoneRange;

    /// What the zones of one group of SplitByGroup share; combine with `|`.
    enum GroupBy : unsigned {
        kByDims = 1,
        kByReleaseTrigger = 2,
        kByEnvAmp = 4,
        kByEnvMod = 8,
        kByPitchTracking = 64,
    };

    using KvsNode::KvsNode;
    /// Copies the name, the settings, the records and the voice; this node keeps its place and its children.
    KvsProg& operator=(const KvsProg& other);

    // The tree

    /// Appends a child.
    KvsProg& CreateProgram(std::string_view name = {});
    KvsProg* GetNext() const { return static_cast<KvsProg*>(KvsNode::GetNext()); }
    KvsProg* GetParent() const { return static_cast<KvsProg*>(KvsNode::GetParent()); }
    KvsProg* GetChild(int position = 0) const { return static_cast<KvsProg*>(KvsNode::GetChild(position)); }
    KvsProg* GetChild(std::string_view name) const { return static_cast<KvsProg*>(KvsNode::GetChild(name)); }
    /// `for (KvsProg& group : program.Children())`
    auto Children() const { return ChildList().Nodes<KvsProg>(); }

    /// The leaves below this node, depth first: `for (KvsProg& zone : program.Zones())`. A node without children is
    /// its own only zone when it has a voice, and otherwise has none.
    ZoneRange Zones() const;
    /// The same walk by hand: null gives the first zone, the last gives null.
    KvsProg* GetNextZone(const KvsProg* zone) const;
    /// Walks the nodes whose children are zones, in the same way.
    KvsProg* GetNextZoneParent(const KvsProg* parent) const;
    /// Walks all the zones to count them.
    int ZoneCount() const;

    // True when this node or any below it has one of its own.
    bool HasCrossFade() const;
    bool HasDim() const;
    bool HasReleaseTrigger() const;

    /// Whether this very node has a value for the setting.
    bool IsSet(KvsProgParam param) const;
    void SetParam(KvsProgParam param, bool on);

    /// A number for the writer's own use.
    void SetIndex(int index) { settings_.index = index; }
    int GetIndex() const { return settings_.index; }

    // The voice, which is not inherited

    /// Returns the existing voice when there is one.
    KvsVoice& CreateVoice();
    KvsVoice* GetVoice() const { return voice_.get(); }

    /// Numbers the samples of the zones from 0, each when it is first met, and returns their count.
    int IndexSamples();
    KvsSamp* GetSampleByIndex(int index) const;

    // Keys and velocities

    void SetKeyRange(int low, int high);
    void SetVelRange(int low, int high);
    /// Narrowed by the ranges of all ancestors.
    KvsRange GetKeyRange() const;
    KvsRange GetVelRange() const;
    /// Gives a node without a key range of its own the span of its zones.
    void Verify();

    void SetKeyFade(int in, int out);
    void SetVelFade(int in, int out);
    void SetCrossfade(const KvsCrossfade& crossfade);
    std::optional<KvsFade> GetKeyFade() const;
    std::optional<KvsFade> GetVelFade() const;
    std::optional<KvsCrossfade> GetCrossfade() const;

    // Triggering

    void SetPolyphony(int voices);
    int GetPolyphony() const;
    /// 0, the default, is an ordinary zone; a negative value takes the parent's.
    void SetReleaseTrigger(int value) { settings_.releaseTrigger = value; }
    int GetReleaseTrigger() const;
    /// A negative value, the default, takes the parent's; -1 when no node has one.
    void SetRoundRobin(int value) { settings_.roundRobin = value; }
    int GetRoundRobin() const;
    void SetQuickMode(KvsQuickMode mode) { settings_.quickMode = mode; }
    KvsQuickMode GetQuickMode() const;

    // Pitch

    void SetTuno(int cents);
    /// Changes the tuning without marking it as set.
    void AddTuno(int cents) { settings_.tune += cents; }
    /// In cents: the sum over this node and its ancestors.
    int GetTuno() const;
    /// The same in cents and semitones, and with `withOctaves` in octaves too.
    KvsTuning GetTuning(bool withOctaves) const;

    void SetTranspose(int semitones);
    int GetTranspose() const;
    /// 1 follows the keys, 0 ignores them.
    void SetPitchTracking(float amount);
    float PitchTracking() const;
    void SetGlide(int glide);
    int GetGlide() const;
    /// 0 takes the parent's.
    void SetPitchByEnv(int amount);
    int PitchByEnv() const;

    /// A `down` of 0 means the same as `up`.
    void SetPitchBend(int up, int down);
    std::optional<KvsPitchBend> GetPitchBend() const;
    /// This node's own.
    int PitchBendUp() const { return settings_.pitchBend.up; }
    int PitchBendDown() const { return settings_.pitchBend.down; }

    // Amplitude

    void SetVcaLevel(float level);
    /// The product over this node and its ancestors; 1 is unity.
    float VcaLevel() const;
    /// -1 is left, 1 is right.
    void SetPano(float pan);
    /// This node's own.
    float GetPano() const { return settings_.pan; }

    void SetVcaByVel(float amount);
    float VcaByVel() const;
    void SetVcaByEnv(float amount);
    float VcaByEnv() const;
    void SetVcaKeyFollow(int key, float amount);
    std::optional<KvsKeyFollow> GetVcaKeyFollow() const;
    /// The level and its velocity sensitivity, as the levels of the softest and the hardest note.
    void SetLevelRange(float min, float max);
    KvsLevelRange GetLevelRange() const;

    // Filter

    void SetFilter(const KvsFilter& filter);
    /// Off and wide open when no node has one.
    KvsFilter GetFilter() const;
    int VcfType() const { return NearestFilter().type; }
    int VcfSlope() const { return NearestFilter().slope; }
    float VcfCutof() const;
    float VcfReson() const;

    void SetVcfByVel(float amount);
    float VcfByVel() const;
    void SetVcfByEnv(float amount);
    float VcfByEnv() const;
    void SetVcfKeyFollow(int key, float amount);
    std::optional<KvsKeyFollow> GetVcfKeyFollow() const;

    // Envelopes: the first of that role on the nearest node that has one, else null

    KvsEnv& CreateEnv(KvsEnvUnit unit = KvsEnvUnit::kPlain, KvsEnvType role = KvsEnvType::kAmplitude);
    const KvsEnv* GetEnvAmp() const { return FindEnv(KvsEnvType::kAmplitude); }
    const KvsEnv* GetEnvMod() const { return FindEnv(KvsEnvType::kModulation); }
    const KvsEnv* GetEnvAux() const { return FindEnv(KvsEnvType::kAuxiliary); }

    // Dimensions and modulation routes: this node's own, followed by those of each ancestor

    KvsDim& CreateDim() { return dims_.emplace_back(); }
    void AddDim(const KvsDim& dim) { dims_.push_back(dim); }
    void AddKeySwitch(int low, int high) { AddDim({KvsDim::kKeySwitch, low, high}); }
    void AddControlSwitch(int controller, int low, int high) { AddDim({controller, low, high}); }
    void AddReleaseTrigger(int value) { AddDim({KvsDim::kReleaseTrigger, value, value}); }
    std::vector<KvsDim> Dims() const;
    const KvsDim* GetDim(int index) const;
    int DimCount() const;

    KvsMod& CreateMod(KvsSource source, KvsDestin destin) { return mods_.emplace_back(source, destin); }
    const KvsMod* GetMod(int index) const;
    int ModCount() const;

    // LFOs and zone groups: this node's own only

    KvsLfo& CreateLfo() { return lfos_.emplace_back(); }
    const KvsLfo* GetLfo(int index) const;
    int LfoCount() const { return static_cast<int>(lfos_.size()); }

    /// Shared with the zones that belong to it, since regrouping may delete the node that created it.
    std::shared_ptr<KvsGroup> CreateGroup();
    std::shared_ptr<KvsGroup> GetGroup(int index) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    void SetThisGroup(std::shared_ptr<KvsGroup> group);
    /// Inherited, unlike the list of groups.
    std::shared_ptr<KvsGroup> GetThisGroup() const;

    // Regrouping. Zones keep their addresses, and the time grows with their number, not with its square.

    /// Makes every zone a direct child, in the same order, with the settings of the groups it was in merged into it.
    void Flatten();
    /// Merges an ancestor's own settings into this zone, which can then leave that ancestor.
    KvsProg& operator+=(const KvsProg& ancestor);

    /// Gathers the zones of each zone parent into groups of equal range: by rising low end when `sorted`, else in
    /// the order in which the ranges are first met.
    void SplitByKey(bool sorted);
    void SplitByVel(bool sorted);
    /// Gathers them into unnamed groups that share, and from then on carry, the properties chosen by the GroupBy
    /// `flags`. Envelopes count as shared when they are similar within `tolerance`.
    void SplitByGroup(unsigned flags, float tolerance);
    void SplitByDim() { SplitByGroup(kByDims, 0.0f); }
    /// Sorts the children into a tree of groups with one level per dimension, named by DimLabel. Children with fewer
    /// dimensions end up beside groups.
    void SplitByDimTree();
    static std::string DimLabel(const KvsDim& dim);

    /// Takes over the ranges and the dimensions of `other`, as far as it has any of its own.
    void MergeWith(const KvsProg& other);
    /// Turns each zone of two samples that cannot be interleaved into a left and a right zone.
    void SplitBadStereo();
    /// Deletes the zones without a sample, and the groups that this leaves empty.
    void DeleteDummyVoices();
    /// Fades overlapping children into each other, over at most `in` and `out` keys or velocities.
    void ApplyKeyFade(int in, int out);
    void ApplyVelFade(int in, int out);

private:
    static constexpr int kParamCount = static_cast<int>(KvsProgParam::kThisGroup) + 1;

    struct Settings {
        std::bitset<kParamCount> isSet;

        KvsRange keys;
        KvsRange velocities;
        KvsFade keyFade;
        KvsFade velFade;
        KvsCrossfade crossfade;

        int polyphony = 0;
        int releaseTrigger = 0;
        int roundRobin = -1;
        KvsQuickMode quickMode = KvsQuickMode::kNone;

        int tune = 0;
        int transpose = 0;
        float pitchTracking = 1.0f;
        KvsPitchBend pitchBend;
        int glide = 0;
        int pitchByEnv = 0;

        float vcaLevel = 1.0f;
        float pan = 0.0f;
        float vcaByVel = -1.0f;
        float vcaByEnv = -1.0f;
        KvsKeyFollow vcaKeyFollow;

        KvsFilter filter;
        float vcfByVel = 0.0f;
        float vcfByEnv = 0.0f;
        KvsKeyFollow vcfKeyFollow;

        std::shared_ptr<KvsGroup> thisGroup;
        int index = 0;
    };

    /// Marks a setting as set, and gives access to its value.
    Settings& Set(KvsProgParam param);
    template <class T>
    std::optional<T> Inherited(KvsProgParam param, T Settings::*field) const;
    template <class T, class Predicate>
    std::optional<T> Nearest(T Settings::*field, Predicate isOwn) const;
    KvsRange NarrowedRange(KvsRange Settings::*field) const;
    const KvsFilter& NearestFilter() const;

    KvsEnv& AddEnv(const KvsEnv& env);
    void DeleteEnvs(KvsEnvType role);
    const KvsEnv* FindEnv(KvsEnvType role) const;

    template <class Record>
    std::vector<const Record*> InheritedRecords(std::list<Record> KvsProg::*records) const;

    std::vector<std::unique_ptr<KvsProg>> TakeChildren();
    std::vector<KvsProg*> ZoneParents() const;
    void AdoptZones(std::unique_ptr<KvsProg> branch, std::vector<const KvsProg*>& ancestors);
    void GroupChildren(unsigned flags, float tolerance);
    void TakeSharedProperties(const KvsProg& zone, unsigned flags);
    void DropSharedProperties(unsigned flags);

    struct Axis;
    void SplitByRange(const Axis& axis, bool sorted);
    void ApplyFade(const Axis& axis, KvsFade limit);

    Settings settings_;
    std::unique_ptr<KvsVoice> voice_;
    // Lists, because creators hand out references and most nodes have no records at all.
    std::list<KvsEnv> envs_;
    std::list<KvsDim> dims_;
    std::list<KvsMod> mods_;
    std::list<KvsLfo> lfos_;
    std::vector<std::shared_ptr<KvsGroup>> groups_;
};

/// The zones below a node, for a range-based for loop. The tree must keep its shape during the loop.
class KvsProg::ZoneRange {
public:
    class Iterator {
    public:
        using value_type = KvsProg;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(const KvsProg* top, KvsProg* zone) : top_(top), zone_(zone) {}

        KvsProg& operator*() const { return *zone_; }
        Iterator& operator++() {
            zone_ = top_->GetNextZone(zone_);
            return *this;
        }
        Iterator operator++(int) { return std::exchange(*this, {top_, top_->GetNextZone(zone_)}); }
        bool operator==(const Iterator&) const = default;

    private:
        const KvsProg* top_ = nullptr;
        KvsProg* zone_ = nullptr;
    };

    explicit ZoneRange(const KvsProg& top) : top_(&top) {}

    Iterator begin() const { return {top_, top_->GetNextZone(nullptr)}; }
    Iterator end() const { return {top_, nullptr}; }

private:
    const KvsProg* top_;
};

inline KvsProg::ZoneRange KvsProg::Zones() const {
    return ZoneRange(*this);
}

}  // namespace vorlane
