/*
 * Exercises the choice of keys and velocities to sample, and the list that stores such mappings by
 * name. A mapping holds selected notes, a key range and two adjust factors, from which it derives
 * the range that each selected key or velocity covers. The tests read the results back through
 * Keys(), the Get functions and the stepping functions, where -1 stands both for "before the
 * first" and for "none".
 */
#include <gmock/gmock.h>

#include "fileio/CImpRiff.h"
#include "project/CMapping.h"
#include "project/KvsList1.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace vorlane::test {
namespace {

using Range = CMapping::Range;
using testing::ElementsAre;

TEST(Mapping, WalksOnlyTheSelectedKeysInsideTheKeyRange) {
    CMapping mapping;
    EXPECT_EQ(mapping.GetNextKey(-1), -1);
    // 23 and 84 lie just outside the default range of 24 to 83, while -1 and 128 are no keys at
    // all.
    for (const int key : {-1, 23, 24, 60, 83, 84, 128}) mapping.SetNote(key, true);
    for (const int velocity : {0, 127, 128}) mapping.SetVelo(velocity, true);

    EXPECT_THAT(mapping.Keys(), ElementsAre(24, 60, 83));
    // Three keys times the velocities 0 and 127; 128 is ignored.
    EXPECT_EQ(mapping.SampleCount(), 6);
    for (const auto& [from, previous, next] : {std::tuple{-1, -1, 24}, {24, -1, 60}, {83, 60, -1}, {128, 83, -1}}) {
        EXPECT_EQ(mapping.GetPrevKey(from), previous) << from;
        EXPECT_EQ(mapping.GetNextKey(from), next) << from;
    }
    // 0 is a velocity like the others here, so it must not be taken for "none".
    for (const auto& [from, previous, next] : {std::tuple{-1, -1, 0}, {0, -1, 127}, {127, 0, -1}}) {
        EXPECT_EQ(mapping.GetPrevVel(from), previous) << from;
        EXPECT_EQ(mapping.GetNextVel(from), next) << from;
    }

    mapping.SetKeyRange(23, 60);
    // Key 23 was selected while it lay outside the range. It was remembered and shows up now that
    // the range includes it.
    EXPECT_THAT(mapping.Keys(), ElementsAre(23, 24, 60));
}

TEST(Mapping, SplitsTheGapBetweenKeysByTheAdjustFactor) {
    CMapping mapping;
    mapping.SetKeyRange(48, 72);
    EXPECT_FALSE(mapping.UpdateKeyRange());
    mapping.SetNote(60, true);
    EXPECT_FALSE(mapping.UpdateKeyRange());
    // A lone key covers the whole range.
    EXPECT_EQ(mapping.GetKeyRange(60), (Range{48, 72}));

    mapping.SetNote(64, true);
    // Between 60 and 64 lie three free keys. The lower key gets the factor's share, rounded down:
    // 0.5 * 3 = 1.5 gives one key, so it ends at 61 and the next starts at 62.
    for (const auto& [adjust, lastOfLower] : {std::pair{0.0f, 60}, {0.5f, 61}, {1.0f, 63}}) {
        EXPECT_TRUE(mapping.SetKeyAdjust(adjust));
        EXPECT_EQ(mapping.GetKeyRange(60), (Range{48, lastOfLower}));
        EXPECT_EQ(mapping.GetKeyRange(64), (Range{lastOfLower + 1, 72}));
        // The setter has already applied the factor, so nothing is left to update.
        EXPECT_FALSE(mapping.UpdateKeyRange());
    }
}

TEST(Mapping, SharesAllVelocitiesAmongTheSelectedOnes) {
    CMapping mapping;
    for (const int velocity : {31, 63, 100}) mapping.SetVelo(velocity, true);
    EXPECT_TRUE(mapping.SetVelAdjust(0.25f));
    // 31 values lie between 31 and 63, and a quarter of them is 7.75, so 7 go to the lower one: 31
    // + 7 = 38. Of the 36 values below 100, 9 go to 63. The outer ranges reach to 0 and 127.
    EXPECT_EQ(mapping.GetVelRange(31), (Range{0, 38}));
    EXPECT_EQ(mapping.GetVelRange(63), (Range{39, 72}));
    EXPECT_EQ(mapping.GetVelRange(100), (Range{73, 127}));
}

TEST(Mapping, KeepsWhatItReadOfAnIncompleteForm) {
    const TempDir folder;
    Bytes form;
    // There is no "kvra" chunk, and that makes the form incomplete.
    form.Raw("MAPI").Chunk("vers", Bytes().I32(1)).Chunk("keyr", Bytes().I32(40).I32(50));
    form.Chunk("ksel", Bytes().I32(45)).Chunk("vsel", Bytes());
    WriteFile(folder / "map", Bytes().Chunk("RIFF", form));

    CMapping mapping;
    // 44 lies inside the range that is read, so its absence below shows that the selection was
    // replaced and not added to.
    mapping.SetNote(44, true);
    CImpRiff riff;
    ASSERT_TRUE(riff.OpenRiff(folder / "map") && riff.OpenChunk(0));
    EXPECT_FALSE(mapping.LoadMap(riff));
    EXPECT_EQ(mapping.GetHiKey(), 50);
    EXPECT_THAT(mapping.Keys(), ElementsAre(45));
}

TEST(MappingList, KeepsEqualNamesUnlessAskedForUniqueOnes) {
    KvsList1<CMapping> list;
    CMapping mapping;
    list.Add("Drums", mapping);
    mapping.SetKeyRange(36, 51);
    list.Add("Drums", mapping);
    EXPECT_EQ(list.GetIndex("drums"), -1);
    // The search starts behind the given index, so from 0 it finds the second entry. Names are
    // compared with regard to case.
    ASSERT_EQ(list.GetIndex("Drums", 0), 1);
    // The list holds copies: the range set after the first Add() has not reached entry 0.
    EXPECT_EQ(list.GetData(0).GetLoKey(), 24);
    EXPECT_EQ(list.GetData(1).GetLoKey(), 36);

    list.ActivateUniqueNames();
    for (const auto& [name, unique] : {std::pair{"Drums", "Drums(2)"}, {"Drums", "Drums(3)"}, {"", "untitled"}}) {
        EXPECT_EQ(list.GetName(list.Add(name, mapping)), unique);
    }
}

}  // namespace
}  // namespace vorlane::test
