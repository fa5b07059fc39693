#pragma once

#include "model/KvsProg.h"

namespace vorlane {

/// How far the envelopes of zones may differ for one group to serve them all: see KvsEnv::IsSimilar.
inline constexpr float kEnvelopeTolerance = 0.1f;

/// What makes a group play, for the formats that have room for one switch and a release flag.
struct GroupTrigger {
    enum class Switch { kNone, kKey, kController };

    /// Of the group's dimensions, the last key switch counts, or else the first controller.
    explicit GroupTrigger(const KvsProg& group);

    Switch kind = Switch::kNone;
    int controller = 0;
    int low = 0;  ///< a key, or a value of the controller
    int high = 0;
    bool onRelease = false;
};

/// Leaves `program` with one level of groups, whose zones share their dimensions, their release trigger and, roughly,
/// their amplitude envelope.
void GroupByTrigger(KvsProg& program);

}  // namespace vorlane
