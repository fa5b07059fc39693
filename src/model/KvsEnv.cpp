/*
 * Builds an envelope segment by segment and reads it back in another unit. AddSegmentRL and
 * AddSegmentLR turn their arguments into seconds and levels of 0..1 through UniRate and UniLevel,
 * and the readers convert again on the way out, so a change of destination leaves the stored
 * values alone. A segment holds the level at which it starts; the level it reaches is the start of
 * the next slot.
 */
#include "model/KvsEnv.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vorlane {
namespace {

constexpr float kShortestAttack = 0.01f;  // seconds; anything faster is instant
constexpr float kInstant = 0.001f;

std::optional<KvsSegmentType> TypeOfStage(char letter) {
    switch (letter) {
        case 'A': return KvsSegmentType::kAttack;
        case 'H': return KvsSegmentType::kHold;
        case 'D': return KvsSegmentType::kDecay;
        case 'R': return KvsSegmentType::kRelease;
        default: return std::nullopt;
    }
}

// One is added so that 0 seconds gives 0; 1 second gives about 0.23, and 19 seconds give 1.
double PerceivedTime(float seconds) {
    return std::log(seconds + 1.0) / std::log(20.0);
}

// A step from 1 to 0.9 counts about 0.34, one from 0.1 to 0 just 0.0001.
double PerceivedLevel(float level) {
    return std::pow(level, 4.0);
}

}  // namespace

int KvsEnv::AddSegmentRL(KvsSegmentType type, float time, float level, float extra) {
    if (segmentCount_ == kMaxSegments) return segmentCount_;
    // The count goes up last: until then it names the slot being filled, and UniRate reads it to
    // tell the first segment of kDial255 from later ones.
    const Segment& segment = BeginSegment(type, time, extra);
    const float reached = segments_[segmentCount_ + 1].level = UniLevel(level);
    const bool redundant = segmentCount_ > 0 && SegmentType(segmentCount_ - 1) == type && segment.level == reached &&
                           segment.time < kInstant;
    return redundant ? segmentCount_ : ++segmentCount_;
}

int KvsEnv::AddSegmentLR(KvsSegmentType type, float level, float time) {
    if (segmentCount_ == kMaxSegments) return segmentCount_;
    const float start = BeginSegment(type, time, 0.0f).level = UniLevel(level);
    // For an empty envelope this asks for index -1 and gets a blank segment, which the count test
    // below keeps out of the comparison.
    const Segment previous = GetSegment(segmentCount_ - 1);
    const bool redundant =
        segmentCount_ > 0 && previous.type == type && previous.level == start && previous.time < kInstant;
    return redundant ? segmentCount_ : ++segmentCount_;
}

KvsEnv::Segment& KvsEnv::BeginSegment(KvsSegmentType type, float time, float extra) {
    Segment& segment = segments_[segmentCount_];
    segment.type = type;
    segment.time = UniRate(time, type, extra);
    // Compared after the conversion, so the limit is in seconds whatever the source unit.
    if (type == KvsSegmentType::kAttack && segment.time < kShortestAttack) segment.time = 0.0f;
    return segment;
}

void KvsEnv::AddControl(int source, int parameter, int amount) {
    if (controlCount_ == kMaxControls || source == -1 || amount <= 0) return;
    controls_[controlCount_++] = {.source = static_cast<std::uint8_t>(source),
                                  .parameter = static_cast<std::uint8_t>(parameter),
                                  .amount = static_cast<float>(amount)};
}

KvsEnv::Segment KvsEnv::GetSegment(int index) const {
    // The bound is the array and not the count, because SegmentLevel needs the slot after the last
    // segment.
    return index >= 0 && index < std::ssize(segments_) ? segments_[index] : Segment{};
}

int KvsEnv::FindSegment(KvsSegmentType type) const {
    for (int index = 0; index < segmentCount_; ++index) {
        if (segments_[index].type == type) return index;
    }
    return -1;
}

int KvsEnv::GetSustainIndex() const {
    const int release = FindSegment(KvsSegmentType::kRelease);
    return release >= 0 ? release : segmentCount_ - 1;
}

KvsEnv KvsEnv::WithDestination(KvsEnvUnit unit) const {
    KvsEnv copy = *this;
    copy.SetDestination(unit);
    return copy;
}

float KvsEnv::SegmentRateByType(KvsSegmentType type) const {
    const int index = FindSegment(type);
    return index >= 0 ? SegmentRate(index) : 0.0f;
}

float KvsEnv::SegmentLevelByType(KvsSegmentType type) const {
    const int index = FindSegment(type);
    return index >= 0 ? SegmentLevel(index) : 1.0f;
}

std::vector<KvsEnv::Stage> KvsEnv::Convert(std::string_view pattern) const {
    const auto isType = [this](int index, KvsSegmentType type) {
        return index < segmentCount_ && SegmentType(index) == type;
    };
    std::vector<Stage> stages;
    float level = SegmentLevel(0);
    if (pattern.starts_with('W')) stages.push_back({level, isType(0, KvsSegmentType::kDelay) ? SegmentRate(0) : 0.0f});

    int index = 0;
    // The index never moves back, so the letters have to follow the order of the stages. Attack
    // 0.1, decay 0.5 and release 0.3 seconds give AHDR the times 0.1, 0, 0.5 and 0.3.
    for (const char letter : pattern) {
        const std::optional<KvsSegmentType> wanted = TypeOfStage(letter);
        if (!wanted) continue;
        while (index < segmentCount_ && SegmentType(index) < *wanted) ++index;
        float time = 0.0f;
        if (isType(index, *wanted)) {
            level = SegmentLevel(index);
            time = SegmentRate(index++);
            // Two decays of 0.2 and 0.3 seconds become 0.5 for a single D.
            if (isType(index, *wanted)) time += SegmentRate(index);
        }
        stages.push_back({level, time});
    }
    return stages;
}

bool KvsEnv::IsSimilar(const KvsEnv& other, float tolerance) const {
    const auto similar = [tolerance](const Segment& a, const Segment& b) {
        return std::abs(PerceivedTime(a.time) - PerceivedTime(b.time)) <= tolerance &&
               std::abs(PerceivedLevel(a.level) - PerceivedLevel(b.level)) <= tolerance;
    };
    return std::ranges::equal(std::span(segments_).first(segmentCount_),
                              std::span(other.segments_).first(other.segmentCount_), similar);
}

}  // namespace vorlane
