/*
 * Compares the keys and velocities that the two selection functions put into a CMapping with fixed
 * lists. One mapping serves all cases of a test, so each call must also clear what the call before
 * it selected.
 */
#include <gmock/gmock.h>

#include "app/MappingRules.h"
#include "project/CMapping.h"

namespace vorlane {
namespace {

TEST(MappingRules, SelectsTheKeysOfEachPattern) {
    // The patterns up to 11 step by pattern + 1 semitones from low + offset: pattern 1 with offset
    // 1 from 60 gives 61, 63, 65. For the white keys an offset of 3 does not drop 62.
    const struct {
        int low, high, pattern, offset;
        std::string name;
        std::vector<int> keys;
    } cases[] = {
        {60, 63, 0, 0, "all notes", {60, 61, 62, 63}},
        {60, 66, 1, 1, "1 tone", {61, 63, 65}},
        {60, 70, 2, 4, "1 tone 1/2", {64, 67, 70}},
        {60, 68, 3, 0, "2 tones", {60, 64, 68}},
        {105, 127, 10, 0, "5 tones 1/2", {105, 116, 127}},
        {24, 83, 11, 5, "1 octave", {29, 41, 53, 65, 77}},
        {61, 72, 12, 3, "white keys", {62, 64, 65, 67, 69, 71, 72}},
        {26, 45, 13, 3, "major scale", {26, 30, 33, 38, 42, 45}},
    };
    CMapping mapping;
    for (const auto& [low, high, pattern, offset, name, keys] : cases) {
        mapping.SetKeyRange(low, high);
        SelectNotes(mapping, pattern, offset);
        mapping.SetKeyRange(0, 127);  // Shows what an earlier case may have left behind.
        EXPECT_EQ(mapping.Keys(), keys) << name;
        EXPECT_EQ(NotePatternName(pattern), name);
    }
}

TEST(MappingRules, SpacesVelocitiesAlongTheCurve) {
    CMapping mapping;
    const auto select = [&](int count, float curve) {
        SelectVelocities(mapping, count, curve);
        return mapping.Velocities();
    };
    // Curve 0 spaces the layers evenly and rounds down: 127 / 4 = 31.75 gives 31.
    EXPECT_THAT(select(4, 0), testing::ElementsAre(31, 63, 95, 127));
    EXPECT_THAT(select(8, 0.8f), testing::ElementsAre(35, 54, 70, 83, 95, 106, 117, 127));
    EXPECT_THAT(select(1, 0.8f), testing::ElementsAre(127));
    EXPECT_EQ(select(32, 1).front(), 21);
    EXPECT_EQ(mapping.VeloCount(), 32);
}

}  // namespace
}  // namespace vorlane
