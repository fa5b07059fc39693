/*
 * Checks how a zone's settings follow from its own and those of its ancestors. The fixture nests a
 * zone in a group in a program, and the tests set values at one level and read them at another.
 * Some settings combine over all levels, some come from the nearest node that has them, and some
 * are not inherited unless asked for.
 */
#include <gtest/gtest.h>

#include "model/KvsProg.h"

namespace vorlane {
namespace {

class KvsProgTree : public testing::Test {
protected:
    KvsProg program;
    KvsProg& group = program.CreateProgram();
    KvsProg& zone = group.CreateProgram();
};

TEST_F(KvsProgTree, HasNeutralSettingsUntilOneIsSet) {
    EXPECT_EQ(zone.GetKeyRange(), (KvsRange{0, 127}));
    EXPECT_EQ(zone.PitchTracking(), 1);
    EXPECT_EQ(zone.VcaByEnv(), 1);
    EXPECT_EQ(zone.VcaByVel(), 0);
    EXPECT_EQ(zone.GetRoundRobin(), -1);
    EXPECT_EQ(zone.VcfCutof(), 0);
    EXPECT_EQ(zone.GetFilter().cutoff, 20000);
    EXPECT_FALSE(zone.GetKeyFade());
    EXPECT_EQ(zone.GetEnvAmp(), nullptr);
}

TEST_F(KvsProgTree, CombinesRangesLevelsAndTuningsOverAllAncestors) {
    program.SetKeyRange(48, 96);
    zone.SetKeyRange(36, 72);
    group.SetVelRange(1, 63);
    program.SetVcaLevel(0.5f);
    zone.SetLevelRange(0.125f, 0.5f);
    program.SetTuno(1400);
    zone.AddTuno(60);

    // The result is the intersection of 48 to 96 with 36 to 72; the group, which sets no keys,
    // does not narrow it.
    EXPECT_EQ(zone.GetKeyRange(), (KvsRange{48, 72}));
    EXPECT_EQ(zone.GetVelRange(), (KvsRange{1, 63}));
    // The velocity share follows from the zone's own level range: 1 - 0.125 / 0.5 = 0.75. The
    // range itself is scaled by the program's 0.5.
    EXPECT_EQ(zone.VcaByVel(), 0.75f);
    EXPECT_EQ(zone.GetLevelRange().max, 0.25f);
    EXPECT_EQ(zone.GetLevelRange().min, 0.0625f);
    // The sum is 1400 + 60 = 1460 cents: one octave, then 260, which rounds to 3 semitones with
    // -40 left. Without octaves that makes 15 semitones. Below, -220 + 60 = -160 becomes -2
    // semitones and +40.
    EXPECT_EQ(zone.GetTuning(true), (KvsTuning{.cents = -40, .semitones = 3, .octaves = 1}));
    EXPECT_EQ(zone.GetTuning(false).semitones, 15);
    program.SetTuno(-220);
    EXPECT_EQ(zone.GetTuning(true), (KvsTuning{.cents = 40, .semitones = -2}));
}

TEST_F(KvsProgTree, TakesASettingFromTheNearestNodeThatHasIt) {
    program.SetPolyphony(8);
    group.SetPolyphony(4);
    group.SetTranspose(-12);
    program.SetPitchBend(2, 0);
    program.SetFilter({.type = 3, .cutoff = 30000, .resonance = 2, .on = true});
    program.SetQuickMode(KvsQuickMode::kFadeIn);
    const KvsEnv& env = program.CreateEnv();
    group.CreateEnv(KvsEnvUnit::kPlain, KvsEnvType::kModulation);

    EXPECT_EQ(zone.GetPolyphony(), 4);
    // Clearing the flag is enough to make the group transparent, so the program's value shows
    // through again.
    group.SetParam(KvsProgParam::kPolyphony, false);
    EXPECT_EQ(zone.GetPolyphony(), 8);
    EXPECT_EQ(zone.GetTranspose(), -12);
    EXPECT_EQ(zone.GetPitchBend()->down, 2);
    EXPECT_EQ(zone.VcfType(), 3);
    // Cutoff and resonance are limited on reading, 30000 to 20000 and 2 to 1.
    EXPECT_EQ(zone.VcfCutof(), 20000);
    EXPECT_EQ(zone.VcfReson(), 1);
    EXPECT_EQ(zone.GetQuickMode(), KvsQuickMode::kFadeIn);
    // The group's modulation envelope is nearer but of the other type, so it must not hide the
    // program's.
    EXPECT_EQ(zone.GetEnvAmp(), &env);
}

TEST_F(KvsProgTree, DoesNotHandDownPanBendOrTheReleaseTriggerUnasked) {
    group.SetPano(1);
    group.SetPitchBend(2, 0);
    group.SetReleaseTrigger(1);
    EXPECT_EQ(zone.GetPano(), 0);
    EXPECT_EQ(zone.PitchBendUp(), 0);
    EXPECT_EQ(zone.GetReleaseTrigger(), 0);
    // This query looks down the tree, from the program to the group that has the trigger.
    EXPECT_TRUE(program.HasReleaseTrigger());
    // The value -1 asks for the ancestors' trigger, whereas an unset one reads as 0.
    zone.SetReleaseTrigger(-1);
    EXPECT_EQ(zone.GetReleaseTrigger(), 1);
}

TEST_F(KvsProgTree, ListsItsOwnDimensionsBeforeItsAncestors) {
    zone.AddReleaseTrigger(1);
    // Asked before the program gets dimensions of its own, so the answer can only come from the
    // zone below.
    EXPECT_TRUE(program.HasDim());
    program.AddKeySwitch(36, 38);
    program.AddControlSwitch(1, 0, 63);
    EXPECT_EQ(zone.Dims(), (std::vector<KvsDim>{{132, 1, 1}, {133, 36, 38}, {1, 0, 63}}));
    EXPECT_EQ(zone.GetDim(2)->high, 63);
    EXPECT_EQ(zone.GetDim(3), nullptr);
    EXPECT_FALSE(group.IsSet(KvsProgParam::kDims));
}

TEST_F(KvsProgTree, VerifyGivesAProgramTheSpanOfItsZones) {
    zone.SetKeyRange(40, 50);
    group.CreateProgram().SetKeyRange(60, 70);
    program.Verify();
    // The span runs from the lowest to the highest key and ignores the gap between 50 and 60.
    EXPECT_EQ(program.GetKeyRange(), (KvsRange{40, 70}));

    KvsProg empty;
    empty.Verify();
    EXPECT_EQ(empty.ZoneCount(), 0);
    // Without zones the span stays inverted, with low above high.
    EXPECT_EQ(empty.GetKeyRange(), (KvsRange{127, 0}));
}

TEST(KvsProg, NumbersASharedSampleOnce) {
    // The samples are declared before the program, so they are destroyed after the voices that
    // hold them.
    KvsSamp first;
    KvsSamp second;
    KvsProg program;
    // A child without a voice must not upset the numbering.
    program.CreateProgram();
    for (KvsSamp* sample : {&first, &second, &first}) {
        // A leftover index must not be taken for a number already given.
        sample->SetIndex(7);
        program.CreateProgram().CreateVoice().AddSample(*sample);
    }
    EXPECT_EQ(program.IndexSamples(), 2);
    EXPECT_EQ(first.GetIndex(), 0);
    EXPECT_EQ(program.GetSampleByIndex(1), &second);
}

}  // namespace
}  // namespace vorlane
