/*
 * Checks the operations that reshape a program tree: flattening, splitting into groups, merging,
 * and removing or fading zones. Most tests build a small tree, run one operation and compare the
 * result as a line of text made by Outline. A reshaped tree must sound as before, so the tests
 * also read values through the getters, which combine a node's settings with those of its
 * ancestors. Settings that move between levels must count neither twice nor not at all.
 */
#include <gtest/gtest.h>

#include "model/KvsProg.h"

namespace vorlane {
namespace {

/// The tree below a node in one line: "group(a b) c".
std::string Outline(const KvsProg& node) {
    // Unnamed groups show as bare parentheses. Order matters in the text, so it also proves the
    // order of the children.
    std::string text;
    for (const KvsProg& child : node.Children()) {
        text += (text.empty() ? "" : " ") + child.GetName();
        if (child.ChildCount() > 0) text += "(" + Outline(child) + ")";
    }
    return text;
}

// The default range is 0 to 127, which restricts nothing.
KvsProg& AddZone(KvsProg& parent, std::string_view name, KvsRange keys = {}, KvsRange velocities = {}) {
    KvsProg& zone = parent.CreateProgram(name);
    zone.SetKeyRange(keys.low, keys.high);
    zone.SetVelRange(velocities.low, velocities.high);
    return zone;
}

void AddRelease(KvsProg& node, float seconds) {
    node.CreateEnv().AddSegmentRL(KvsSegmentType::kRelease, seconds, 0);
}

TEST(Regroup, FlattenMergesTheGroupsIntoTheirZonesButNotTheProgram) {
    KvsProg program;
    program.SetTuno(100);
    program.AddReleaseTrigger(0);
    KvsProg& outer = AddZone(program, "outer", {48, 96});
    outer.AddKeySwitch(24, 24);
    outer.SetTuno(10);
    outer.SetThisGroup(outer.CreateGroup());
    AddRelease(outer, 2);
    KvsProg& inner = outer.CreateProgram("inner");
    inner.AddControlSwitch(1, 0, 63);
    inner.SetVcaLevel(0.5f);
    inner.SetPano(-1);
    KvsProg& a = AddZone(inner, "a", {36, 60});
    a.SetVcaLevel(0.5f);
    a.SetTuno(1);
    KvsProg& b = inner.CreateProgram("b");
    AddRelease(b, 3);
    KvsProg& c = program.CreateProgram().CreateProgram().CreateProgram("c");

    program.Flatten();
    // The second run has to change nothing. If the program's own tuning were merged into the
    // zones, it would count again on each run.
    program.Flatten();

    EXPECT_EQ(Outline(program), "a b c");
    // The zones are read through references taken before Flatten, so it has to move them and not
    // copy them. Zone a keeps 36 to 60 cut by outer's 48 to 96. Levels multiply, 0.5 * 0.5 = 0.25,
    // and tunings add up, 1 + 10 + 100 = 111, where the 100 still comes from the program.
    EXPECT_EQ(a.GetKeyRange(), (KvsRange{48, 60}));
    EXPECT_EQ(a.VcaLevel(), 0.25f);
    EXPECT_EQ(a.GetTuno(), 111);
    // A zone does not inherit pan, so inner's value has to be written into it.
    EXPECT_EQ(a.GetPano(), -1);
    // The nearest node comes first: inner, then outer, then the program, whose release trigger is
    // still inherited.
    EXPECT_EQ(a.Dims(), (std::vector<KvsDim>{{1, 0, 63}, {133, 24, 24}, {132, 0, 0}}));
    EXPECT_EQ(a.GetThisGroup()->polyphony, 16);
    EXPECT_EQ(a.GetEnvAmp()->SegmentRate(0), 2);
    // The zone's own envelope wins over the one from outer.
    EXPECT_EQ(b.GetEnvAmp()->SegmentRate(0), 3);
    EXPECT_EQ(c.GetEnvAmp(), nullptr);
}

TEST(Regroup, SplitsByKeyAndThenByVelocity) {
    // Unsorted groups appear in the order of their first zone; sorted ones go by their low end,
    // and b and e, which both start at 48, stay in the order added.
    for (const auto& [sorted, expected] : {
             std::pair{true,
                       "Key[36:36](Vel[0:127](d)) Key[48:50](Vel[0:127](b)) Key[48:48](Vel[0:127](e)) "
                       "Key[60:72](Vel[1:63](c) Vel[64:127](a))"},
             {false,
              "Key[60:72](Vel[64:127](a) Vel[1:63](c)) Key[48:50](Vel[0:127](b)) Key[36:36](Vel[0:127](d)) "
              "Key[48:48](Vel[0:127](e))"},
         }) {
        KvsProg program;
        program.SetKeyRange(0, 72);
        AddZone(program, "a", {60, 72}, {64, 127});
        AddZone(program, "b", {48, 50});
        // The program ends at 72, so this zone effectively has 60 to 72 and shares a key group
        // with a. Ranges that merely overlap, such as those of b and e, stay apart.
        AddZone(program, "c", {60, 127}, {1, 63});
        AddZone(program, "d", {36, 36});
        AddZone(program, "e", {48, 48});
        program.SplitByKey(sorted);
        program.SplitByVel(sorted);
        EXPECT_EQ(Outline(program), expected);
    }
}

TEST(Regroup, LeavesTheSiblingsOfTheNodeAlone) {
    KvsProg program;
    KvsProg& first = program.CreateProgram("first");
    first.CreateProgram("a");
    program.CreateProgram("second").CreateProgram("b");
    // The split starts from a node inside the tree and must stop at its end, without running on
    // into the next sibling.
    first.SplitByVel(true);
    EXPECT_EQ(Outline(program), "first(Vel[0:127](a)) second(b)");
}

TEST(Regroup, SplitsByTheChosenPropertiesOnly) {
    constexpr unsigned kAll = KvsProg::kByDims | KvsProg::kByReleaseTrigger | KvsProg::kByEnvAmp | KvsProg::kByEnvMod |
                              KvsProg::kByPitchTracking;
    // Zone g has a release of 0.7 against the inherited 0.6, which is similar at 0.1, so it stays
    // with a even when all flags are set. The 5 seconds of d are not.
    for (const auto& [flags, expected] : {std::pair<unsigned, const char*>{0, "(a b c d e f g)"},
                                          {KvsProg::kByDims, "(a c d e f g) (b)"},
                                          {KvsProg::kByReleaseTrigger, "(a b d e f g) (c)"},
                                          {KvsProg::kByEnvAmp, "(a b c e f g) (d)"},
                                          {KvsProg::kByEnvMod, "(a b c d f g) (e)"},
                                          {KvsProg::kByPitchTracking, "(a b c d e g) (f)"},
                                          {kAll, "(a g) (b) (c) (d) (e) (f)"}}) {
        KvsProg program;
        AddRelease(program, 0.6f);
        program.CreateProgram("a");
        program.CreateProgram("b").AddKeySwitch(24, 24);
        program.CreateProgram("c").SetReleaseTrigger(1);
        AddRelease(program.CreateProgram("d"), 5);
        program.CreateProgram("e").CreateEnv(KvsEnvUnit::kPlain, KvsEnvType::kModulation);
        program.CreateProgram("f").SetPitchTracking(0);
        AddRelease(program.CreateProgram("g"), 0.7f);
        program.SplitByGroup(flags, 0.1f);
        EXPECT_EQ(Outline(program), expected);
    }
}

TEST(Regroup, MovesWhatZonesShareToTheirGroup) {
    KvsProg program;
    program.AddControlSwitch(1, 0, 63);
    for (const float release : {0.6f, 0.7f}) {
        KvsProg& zone = program.CreateProgram();
        zone.AddKeySwitch(24, 24);
        AddRelease(zone, release);
    }
    program.SplitByGroup(KvsProg::kByDims | KvsProg::kByEnvAmp, 0.1f);

    // The lines below dereference the only child, so a wrong count has to end the test here.
    ASSERT_EQ(program.ChildCount(), 1);
    const KvsProg& group = *program.GetChild();
    // The group takes the envelope of its first zone, so the second zone's release changes from
    // 0.7 to 0.6.
    EXPECT_EQ(group.GetEnvAmp()->SegmentRate(0), 0.6f);
    for (const KvsProg& zone : group.Zones()) {
        EXPECT_EQ(zone.GetEnvAmp(), group.GetEnvAmp());
        // The key switch now sits in the group and reaches the zones by inheritance. It is listed
        // once and still before the program's switch.
        EXPECT_EQ(zone.Dims(), (std::vector<KvsDim>{{133, 24, 24}, {1, 0, 63}}));
    }
}

TEST(Regroup, BuildsALevelForEachDimension) {
    KvsProg program;
    for (const auto& [name, pedal] : {std::pair{"a", 0}, {"b", 64}, {"c", 0}}) {
        KvsProg& zone = program.CreateProgram(name);
        zone.AddKeySwitch(36, 38);
        zone.AddControlSwitch(KvsDim::kDamper, pedal, pedal + 63);
    }
    program.CreateProgram("d").AddControlSwitch(7, 0, 63);
    program.CreateProgram("e");
    program.SplitByDimTree();
    // Zones with equal dimensions meet in one group even when another stands between them, as a
    // and c do around b. A zone without dimensions stays directly below the program.
    EXPECT_EQ(Outline(program), "Keyswitch C1-D1(Damper PedOff(a c) Damper PedOn(b)) 7[0:63](d) e");
    // Both dimensions of a have become levels above it, yet it still counts two and not four.
    EXPECT_EQ(program.GetNextZone(nullptr)->DimCount(), 2);
}

TEST(Regroup, MergeWithTakesOnlyWhatTheOtherHasOfItsOwn) {
    KvsProg program;
    program.SetKeyRange(40, 127);
    program.SetVelRange(1, 64);
    program.AddKeySwitch(24, 24);
    KvsProg& other = program.CreateProgram();
    other.SetKeyRange(0, 50);

    KvsProg node;
    node.MergeWith(other);
    // What the other node sets itself decides what is taken, but the value is the effective one:
    // its 0 to 50 cut by the program's 40 to 127. The velocity range and the key switch exist only
    // in its parent and are left out.
    EXPECT_EQ(node.GetKeyRange(), (KvsRange{40, 50}));
    EXPECT_EQ(node.GetVelRange(), KvsRange{});
    EXPECT_EQ(node.DimCount(), 0);
    other.AddReleaseTrigger(1);
    // With one dimension of its own, the other node now passes on its full list, including the
    // program's key switch.
    node.MergeWith(other);
    EXPECT_EQ(node.Dims(), other.Dims());
}

TEST(Regroup, SplitsAPairOfUnequalSamplesIntoALeftAndARightZone) {
    KvsProg program;
    KvsProg& group = program.CreateProgram("group");
    for (const auto& [name, rightSize] : {std::pair{"unequal", 200}, {"equal", 100}}) {
        KvsVoice& voice = AddZone(group, name, {10, 20}).CreateVoice();
        // Two mono samples make the pair, and only their sizes tell the two cases apart.
        for (const int size : {100, rightSize}) {
            KvsSamp& sample = *voice.CreateSample();
            sample.SetParameter(44100, 16, 1);
            sample.SetSize(size, 0, 0);
        }
    }
    program.SplitBadStereo();

    // The right zone is placed directly after the left one and keeps the name; the equal pair is
    // left alone. The positions used below rely on this.
    ASSERT_EQ(Outline(program), "group(unequal unequal equal)");
    for (const auto& [position, pan, size] : {std::tuple{0, -1, 100}, {1, 1, 200}}) {
        const KvsProg& zone = *group.GetChild(position);
        EXPECT_EQ(zone.GetPano(), pan);
        EXPECT_EQ(zone.GetKeyRange(), (KvsRange{10, 20}));
        EXPECT_EQ(zone.GetVoice()->ChannelCount(), 1);
        EXPECT_EQ(zone.GetVoice()->SampleSize(), size);
    }
}

TEST(Regroup, DeletesSilentZonesAndTheGroupsLeftEmpty) {
    KvsProg program;
    program.CreateProgram("silent").CreateProgram("no voice");
    KvsProg& mixed = program.CreateProgram("mixed");
    mixed.CreateProgram("no sample").CreateVoice();
    mixed.CreateProgram("sound").CreateVoice().CreateSample();
    program.DeleteDummyVoices();
    // A zone needs a voice and that voice a sample. The group "silent" goes as well, since its
    // only zone did.
    EXPECT_EQ(Outline(program), "mixed(sound)");
}

TEST(Regroup, FadesOverlappingChildrenIntoEachOther) {
    KvsProg program;
    const KvsProg& low = AddZone(program, "", {0, 64});
    const KvsProg& middle = AddZone(program, "", {60, 100});
    const KvsProg& high = AddZone(program, "", {90, 120});
    const KvsProg& apart = AddZone(program, "", {120, 127});
    program.ApplyKeyFade(6, 8);
    // The overlap sets the fade: 60 to 64 gives 4. The overlap of 90 to 100 would give 10, but the
    // limits hold it to 8 at the upper end of middle and to 6 at the lower end of high. Sharing
    // just key 120 gives 0, so there is no fade.
    EXPECT_EQ(low.GetKeyFade(), (KvsFade{0, 4}));
    EXPECT_EQ(middle.GetKeyFade(), (KvsFade{4, 8}));
    EXPECT_EQ(high.GetKeyFade(), (KvsFade{6, 0}));
    EXPECT_FALSE(apart.GetKeyFade());
    EXPECT_FALSE(low.GetVelFade());
}

}  // namespace
}  // namespace vorlane
