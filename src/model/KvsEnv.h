#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vorlane {

/// The unit in which an envelope is given its values (source) or answers with them (destination).
/// A unit that is not meant for that direction leaves the values as they are.
enum class KvsEnvUnit {
    kPlain = 0,  ///< seconds, and levels of 0..1

    // Sources: the dial settings of hardware samplers, each with its own curves.
    kDial99 = 1,
    kDial99LongRelease = 2,
    kDial99LinearLevel = 3,
    kDialShallow = 4,
    kDial255 = 5,
    kDial127 = 6,
    kDial127Slow = 7,
    kDialDoubling = 8,
    kPlainMilliseconds = 9,
    kUnitDial = 20,  ///< times as a setting of 0..1

    // Destinations: what each file format stores.
    kGiga = 10,          ///< seconds
    kMilliseconds = 14,  ///< a source as well
    kHalion = 15,        ///< tens of seconds
    kSampleTank = 16,    ///< seconds
    kTimeCents = 17,     ///< 0 is four seconds
    kVSampler = 18,      ///< seconds, and levels of 0..128; a source as well
    kMarquent = 21,      ///< the position of a knob
};

/// What an envelope controls.
enum class KvsEnvType { kAmplitude = 0, kModulation = 1, kAuxiliary = 2 };

/// The stages of an envelope, in the order in which they run.
enum class KvsSegmentType { kDelay = 0, kAttack = 1, kHold = 2, kDecay = 3, kRelease = 4 };

/// An envelope of up to seven segments, kept as start levels of 0..1 and times in seconds.
class KvsEnv {
public:
    static constexpr int kMaxSegments = 7;
    static constexpr int kMaxControls = 6;

    /// One stage of Convert, in the destination unit.
    struct Stage {
        float level = 0.0f;  ///< at the start of the stage
        float time = 0.0f;
    };

    struct Control {
        std::uint8_t source = 0;
        std::uint8_t parameter = 0;
        float amount = 0.0f;
    };

    explicit KvsEnv(KvsEnvUnit source = KvsEnvUnit::kPlain, KvsEnvType role = KvsEnvType::kAmplitude)
        : source_(source), role_(role) {}

    /// Clears all but the source unit and the role.
    void Reset() { *this = KvsEnv(source_, role_); }
    KvsEnvType GetType() const { return role_; }

    /// Appends a segment that reaches `level` after `time`, and returns the segment count. An eighth segment is
    /// dropped, and so is an instant one that changes nothing.
    int AddSegmentRL(KvsSegmentType type, float time, float level, float extra = 0.0f);
    /// The same for a segment that starts at `level`.
    int AddSegmentLR(KvsSegmentType type, float level, float time);

    /// Ignores a `source` of -1, an amount that is not positive, and a seventh control.
    void AddControl(int source, int parameter, int amount);
    std::span<const Control> Controls() const { return std::span(controls_).first(controlCount_); }

    int SegmentCount() const { return segmentCount_; }
    KvsSegmentType SegmentType(int index) const { return GetSegment(index).type; }
    /// The first release segment, or else the last segment.
    int GetSustainIndex() const;

    /// Chooses the unit of the readers below.
    void SetDestination(KvsEnvUnit unit) { destination_ = unit; }
    /// A copy that answers in `unit`.
    KvsEnv WithDestination(KvsEnvUnit unit) const;

    /// The time of a segment.
    float SegmentRate(int index) const;
    /// The level at which a segment starts; at SegmentCount(), the level that the last one reaches.
    float SegmentLevel(int index) const;
    /// Of the first segment of that type; 0 when there is none.
    float SegmentRateByType(KvsSegmentType type) const;
    /// Of the first segment of that type; 1 when there is none.
    float SegmentLevelByType(KvsSegmentType type) const;

    /// Fits the segments to a fixed pattern of stages: an optional leading W (delay), then letters of A, H, D and R.
    /// Gives one stage per letter; a stage that the envelope lacks takes no time.
    std::vector<Stage> Convert(std::string_view pattern) const;

    /// Whether the two would sound alike: as many segments, with times and levels within `tolerance` on scales that
    /// follow the ear.
    bool IsSimilar(const KvsEnv& other, float tolerance) const;

    /// From the source unit to a level of 0..1.
    float UniLevel(float value) const;
    /// From the source unit to 0..60 seconds. A non-zero `extra` picks the second set of curves of kUnitDial.
    float UniRate(float value, KvsSegmentType type, float extra = 0.0f) const;

private:
    struct Segment {
        float level = 0.0f;
        float time = 0.0f;
        KvsSegmentType type = KvsSegmentType::kDelay;
    };

    Segment GetSegment(int index) const;
    int FindSegment(KvsSegmentType type) const;
    Segment& BeginSegment(KvsSegmentType type, float time, float extra);

    KvsEnvUnit source_;
    KvsEnvUnit destination_ = KvsEnvUnit::kPlain;
    KvsEnvType role_;
    std::array<Segment, kMaxSegments + 1> segments_{};  // one more, for the level that the last segment reaches
    int segmentCount_ = 0;
    std::array<Control, kMaxControls> controls_{};
    int controlCount_ = 0;
};

}  // namespace vorlane
