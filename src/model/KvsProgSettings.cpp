// A program's playing settings, and how each of them is handed down the tree.

#include <algorithm>

#include "model/KvsProg.h"
#include "util/Units.h"

namespace vorlane {
namespace {

using enum KvsProgParam;

KvsRange Overlap(KvsRange a, KvsRange b) {
    return {std::max(a.low, b.low), std::min(a.high, b.high)};
}

template <class Record>
void AppendCopies(std::list<Record>& to, const std::list<Record>& from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The lists and the voice answer from their contents, so a mark made with SetParam has no effect
// on them here. Every other setting answers from its mark, not from its value.
bool KvsProg::IsSet(KvsProgParam param) const {
    switch (param) {
        case kDims: return !dims_.empty();
        case kLfos: return !lfos_.empty();
        case kMods: return !mods_.empty();
        case kVoice: return voice_ != nullptr;
        default: return settings_.isSet[static_cast<int>(param)];
    }
}

// Changes the mark alone. Turning it off keeps the stored value, but Inherited then passes it over
// and asks the parent.
void KvsProg::SetParam(KvsProgParam param, bool on) {
    settings_.isSet[static_cast<int>(param)] = on;
}

// Marks the setting before handing out the fields, so a setter can mark and store in one
// statement. A value stored without its mark would stay invisible to Inherited.
KvsProg::Settings& KvsProg::Set(KvsProgParam param) {
    SetParam(param, true);
    return settings_;
}

template <class T>
std::optional<T> KvsProg::Inherited(KvsProgParam param, T Settings::*field) const {
    // The nearest marked node wins, starting with this one. The result is empty when no node up to
    // the root has the mark, which leaves the default to the caller. `param` and `field` must
    // belong to the same setting.
    if (IsSet(param)) return settings_.*field;
    return GetParent() ? GetParent()->Inherited(param, field) : std::nullopt;
}

/// For the settings where a special value, rather than the lack of a mark, means "as the parent".
template <class T, class Predicate>
std::optional<T> KvsProg::Nearest(T Settings::*field, Predicate isOwn) const {
    // Only the value is tested, so a mark made by Set plays no part in this search.
    if (isOwn(settings_.*field)) return settings_.*field;
    return GetParent() ? GetParent()->Nearest(field, isOwn) : std::nullopt;
}

// Keys and velocities

void KvsProg::SetKeyRange(int low, int high) {
    Set(kKeyRange).keys = {low, high};
}

void KvsProg::SetVelRange(int low, int high) {
    Set(kVelRange).velocities = {low, high};
}

KvsRange KvsProg::GetKeyRange() const {
    return NarrowedRange(&Settings::keys);
}

KvsRange KvsProg::GetVelRange() const {
    return NarrowedRange(&Settings::velocities);
}

KvsRange KvsProg::NarrowedRange(KvsRange Settings::*field) const {
    // A child can only tighten what its ancestors allow: 60..96 under a parent with 36..72 gives
    // 60..72. Marks aren't asked, because a range left at 0..127 narrows nothing.
    return GetParent() ? Overlap(settings_.*field, GetParent()->NarrowedRange(field)) : settings_.*field;
}

// Gives a node without a key range of its own the span from the lowest to the highest key of its
// zones. Gaps are covered too: zones at 36..47 and 60..72 give 36..72.
void KvsProg::Verify() {
    if (IsSet(kKeyRange)) return;
    constexpr KvsRange kAllKeys;
    // Starts inverted, at 127..0, so that the first zone replaces both ends. Starting from 0..127
    // would never shrink.
    KvsRange span{kAllKeys.high, kAllKeys.low};
    for (const KvsProg& zone : Zones()) {
        const KvsRange keys = zone.GetKeyRange();
        span = {std::min(span.low, keys.low), std::max(span.high, keys.high)};
    }
    // A span of all keys is not stored, so the node stays unmarked.
    if (span != kAllKeys) SetKeyRange(span.low, span.high);
}

void KvsProg::SetKeyFade(int in, int out) {
    Set(kKeyFade).keyFade = {in, out};
}

void KvsProg::SetVelFade(int in, int out) {
    Set(kVelFade).velFade = {in, out};
}

void KvsProg::SetCrossfade(const KvsCrossfade& crossfade) {
    Set(kCrossfade).crossfade = crossfade;
}

std::optional<KvsFade> KvsProg::GetKeyFade() const {
    return Inherited(kKeyFade, &Settings::keyFade);
}

std::optional<KvsFade> KvsProg::GetVelFade() const {
    return Inherited(kVelFade, &Settings::velFade);
}

std::optional<KvsCrossfade> KvsProg::GetCrossfade() const {
    return Inherited(kCrossfade, &Settings::crossfade);
}

// Triggering

void KvsProg::SetPolyphony(int voices) {
    Set(kPolyphony).polyphony = voices;
}

int KvsProg::GetPolyphony() const {
    return Inherited(kPolyphony, &Settings::polyphony).value_or(0);
}

int KvsProg::GetReleaseTrigger() const {
    // A stored 0 is a value of its own and ends the search. Only a negative value defers to the
    // parent.
    return Nearest(&Settings::releaseTrigger, [](int value) { return value >= 0; }).value_or(0);
}

int KvsProg::GetRoundRobin() const {
    // The fallback is -1 here, so that callers can tell a stored 0 from no value at all.
    return Nearest(&Settings::roundRobin, [](int value) { return value >= 0; }).value_or(-1);
}

KvsQuickMode KvsProg::GetQuickMode() const {
    const auto isOwn = [](KvsQuickMode mode) { return mode != KvsQuickMode::kNone; };
    return Nearest(&Settings::quickMode, isOwn).value_or(KvsQuickMode::kNone);
}

void KvsProg::SetThisGroup(std::shared_ptr<KvsGroup> group) {
    // A null group is marked as well, and then hides the parent's group from GetThisGroup.
    Set(kThisGroup).thisGroup = std::move(group);
}

std::shared_ptr<KvsGroup> KvsProg::GetThisGroup() const {
    return Inherited(kThisGroup, &Settings::thisGroup).value_or(nullptr);
}

// Pitch

void KvsProg::SetTuno(int cents) {
    Set(kTune).tune = cents;
}

int KvsProg::GetTuno() const {
    // Tunings add up along the whole path to the root, marked or not: -30 in a zone under 1200 in
    // its parent gives 1170.
    return settings_.tune + (GetParent() ? GetParent()->GetTuno() : 0);
}

KvsTuning KvsProg::GetTuning(bool withOctaves) const {
    const int total = GetTuno();
    // A total of 1170 cents is nearest to 12 semitones, which leaves -30 cents. With octaves that
    // becomes 1 octave and 0 semitones. Division truncates towards zero, so -14 semitones split
    // into -1 octave and -2 semitones.
    const int semitones = NearestSemitone(total);
    const int octaves = withOctaves ? semitones / kSemitonesPerOctave : 0;
    return {.cents = total - semitones * kCentsPerSemitone,
            .semitones = semitones - octaves * kSemitonesPerOctave,
            .octaves = octaves};
}

void KvsProg::SetTranspose(int semitones) {
    Set(kTranspose).transpose = semitones;
}

int KvsProg::GetTranspose() const {
    return Inherited(kTranspose, &Settings::transpose).value_or(0);
}

void KvsProg::SetPitchTracking(float amount) {
    Set(kPitchTracking).pitchTracking = amount;
}

float KvsProg::PitchTracking() const {
    // The root answers with its own field even when unmarked, so the default comes from Settings
    // and not from a fallback here.
    return IsSet(kPitchTracking) || !GetParent() ? settings_.pitchTracking : GetParent()->PitchTracking();
}

void KvsProg::SetGlide(int glide) {
    Set(kGlide).glide = glide;
}

int KvsProg::GetGlide() const {
    return Inherited(kGlide, &Settings::glide).value_or(0);
}

void KvsProg::SetPitchByEnv(int amount) {
    Set(kPitchByEnv).pitchByEnv = amount;
}

int KvsProg::PitchByEnv() const {
    // Zero means "as the parent" even when marked, so SetPitchByEnv(0) leaves an ancestor's amount
    // in force.
    return Nearest(&Settings::pitchByEnv, [](int amount) { return amount != 0; }).value_or(0);
}

void KvsProg::SetPitchBend(int up, int down) {
    // A `down` of 0 takes the value of `up`: (2, 0) is stored as 2 and 2.
    Set(kPitchBend).pitchBend = {up, down != 0 ? down : up};
}

std::optional<KvsPitchBend> KvsProg::GetPitchBend() const {
    return Inherited(kPitchBend, &Settings::pitchBend);
}

// Amplitude

void KvsProg::SetVcaLevel(float level) {
    Set(kVcaLevel).vcaLevel = level;
}

float KvsProg::VcaLevel() const {
    float level = 1.0f;
    // Levels multiply along the path to the root: 0.5 under 0.8 gives 0.4. Unmarked nodes take
    // part too, so their field has to be 1 to change nothing. Only the final product is held at 0
    // or above.
    for (const KvsProg* node = this; node; node = node->GetParent()) level *= node->settings_.vcaLevel;
    return std::max(level, 0.0f);
}

void KvsProg::SetPano(float pan) {
    Set(kPan).pan = pan;
}

void KvsProg::SetVcaByVel(float amount) {
    Set(kVcaByVel).vcaByVel = amount;
}

float KvsProg::VcaByVel() const {
    return Inherited(kVcaByVel, &Settings::vcaByVel).value_or(0.0f);
}

void KvsProg::SetVcaByEnv(float amount) {
    Set(kVcaByEnv).vcaByEnv = amount;
}

float KvsProg::VcaByEnv() const {
    // Without a mark the envelope has its full effect, unlike VcfByEnv, which falls back to 0.
    return Inherited(kVcaByEnv, &Settings::vcaByEnv).value_or(1.0f);
}

void KvsProg::SetVcaKeyFollow(int key, float amount) {
    Set(kVcaKeyFollow).vcaKeyFollow = {key, amount};
}

std::optional<KvsKeyFollow> KvsProg::GetVcaKeyFollow() const {
    return Inherited(kVcaKeyFollow, &Settings::vcaKeyFollow);
}

void KvsProg::SetLevelRange(float min, float max) {
    SetVcaLevel(max);
    // Stores the range as a share of its top: 0.25..1.0 gives a level of 1.0 and a velocity amount
    // of 0.75. When both ends are equal the amount is 0, which also avoids dividing by a `max` of
    // 0.
    SetVcaByVel(min < max ? (max - min) / max : 0.0f);
}

KvsLevelRange KvsProg::GetLevelRange() const {
    const float max = VcaLevel();
    // Undoes SetLevelRange, but with the ancestors' levels included: 0.25..1.0 under a parent at
    // 0.5 reads as 0.125..0.5. The clamp matters for amounts outside 0..1, and its bounds stay in
    // order because VcaLevel is never negative.
    return {.min = std::clamp((1.0f - VcaByVel()) * max, 0.0f, max), .max = max};
}

// Filter

void KvsProg::SetFilter(const KvsFilter& filter) {
    Set(kFilter).filter = filter;
}

KvsFilter KvsProg::GetFilter() const {
    return Inherited(kFilter, &Settings::filter).value_or(KvsFilter{.cutoff = KvsFilter::kMaxCutoff});
}

const KvsFilter& KvsProg::NearestFilter() const {
    // Ends at the root's filter even if that is unmarked, so there is always an object to refer
    // to. The reference points into the node that holds the filter and lasts no longer than that
    // node's settings.
    return IsSet(kFilter) || !GetParent() ? settings_.filter : GetParent()->NearestFilter();
}

float KvsProg::VcfCutof() const {
    const float cutoff = NearestFilter().cutoff;
    // A negative cutoff stands for a fully open filter. A cutoff of 0 is kept as 0.
    return cutoff < 0 ? KvsFilter::kMaxCutoff : std::min(cutoff, KvsFilter::kMaxCutoff);
}

float KvsProg::VcfReson() const {
    return std::clamp(NearestFilter().resonance, 0.0f, 1.0f);
}

void KvsProg::SetVcfByVel(float amount) {
    Set(kVcfByVel).vcfByVel = amount;
}

float KvsProg::VcfByVel() const {
    return Inherited(kVcfByVel, &Settings::vcfByVel).value_or(0.0f);
}

void KvsProg::SetVcfByEnv(float amount) {
    Set(kVcfByEnv).vcfByEnv = amount;
}

float KvsProg::VcfByEnv() const {
    return Inherited(kVcfByEnv, &Settings::vcfByEnv).value_or(0.0f);
}

void KvsProg::SetVcfKeyFollow(int key, float amount) {
    Set(kVcfKeyFollow).vcfKeyFollow = {key, amount};
}

std::optional<KvsKeyFollow> KvsProg::GetVcfKeyFollow() const {
    return Inherited(kVcfKeyFollow, &Settings::vcfKeyFollow);
}

// Merging

KvsProg& KvsProg::operator+=(const KvsProg& ancestor) {
    // Values marked in `ancestor` replace the ones here, so when several nodes are added in turn
    // the last one wins. Ranges, level and tuning are combined instead.
    const Settings& theirs = ancestor.settings_;
    // Copies all the fields given for one setting, under the single mark of `param`.
    const auto take = [&](KvsProgParam param, auto... fields) {
        if (ancestor.IsSet(param)) ((settings_.*fields = theirs.*fields), ...);
    };
    const auto narrow = [&](KvsProgParam param, KvsRange Settings::*field) {
        // Takes in the ranges of the ancestor's own ancestors as well. Adding those nodes
        // separately does no harm, as overlapping twice with the same range changes nothing.
        settings_.*field = Overlap(settings_.*field, ancestor.NarrowedRange(field));
        if (settings_.*field != KvsRange{}) SetParam(param, true);
    };

    narrow(kKeyRange, &Settings::keys);
    narrow(kVelRange, &Settings::velocities);
    take(kPitchBend, &Settings::pitchBend);
    take(kPan, &Settings::pan);
    take(kPitchTracking, &Settings::pitchTracking);
    take(kTranspose, &Settings::transpose);
    take(kVcaByVel, &Settings::vcaByVel);
    take(kVcaByEnv, &Settings::vcaByEnv);
    // The filter brings its modulation amounts along. The two lines after it serve an ancestor
    // that marks an amount but has no filter of its own.
    take(kFilter, &Settings::filter, &Settings::vcfByVel, &Settings::vcfByEnv, &Settings::vcfKeyFollow);
    take(kVcfByVel, &Settings::vcfByVel);
    take(kVcfByEnv, &Settings::vcfByEnv);
    take(kPolyphony, &Settings::polyphony);
    // Level multiplies and tuning adds, the same way VcaLevel and GetTuno combine them along the
    // tree.
    if (ancestor.IsSet(kVcaLevel)) settings_.vcaLevel *= theirs.vcaLevel;
    if (ancestor.IsSet(kTune)) settings_.tune += theirs.tune;
    // These three go by value and not by mark: a null group, or a number of 0 or below, leaves
    // what is here.
    if (theirs.thisGroup) settings_.thisGroup = theirs.thisGroup;
    if (theirs.releaseTrigger > 0) settings_.releaseTrigger = theirs.releaseTrigger;
    if (theirs.roundRobin > 0) settings_.roundRobin = theirs.roundRobin;
    settings_.isSet |= theirs.isSet;

    // Lists grow instead of being replaced. This node's entries stay in front, and equal entries
    // are kept twice.
    AppendCopies(dims_, ancestor.dims_);
    AppendCopies(envs_, ancestor.envs_);
    AppendCopies(lfos_, ancestor.lfos_);
    AppendCopies(mods_, ancestor.mods_);
    return *this;
}

}  // namespace vorlane
