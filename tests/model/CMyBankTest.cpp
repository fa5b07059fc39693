/*
 * Converts a small project into a bank and checks the zones, envelopes, samples and switches that
 * come out. The fixture maps three keys and two velocities, then hands the project to the bank.
 * The tests change the project or its instrument first and call the bank afterwards, so a
 * conversion has to read the settings as they stand at the call.
 */
#include <gtest/gtest.h>

#include "model/CMyBank.h"
#include "project/MyProject.h"
#include "support/TempDir.h"

namespace vorlane {
namespace {

class ProjectConversion : public testing::Test {
protected:
    ProjectConversion() {
        project.Create(dir / "Piano.vlp");
        project.SetKeyRange(36, 72);
        for (const int key : {36, 48, 60}) project.SetNote(key, true);
        for (const int velocity : {63, 127}) project.SetVelo(velocity, true);
    }

    // Members are built in this order and destroyed in reverse, so the directory outlives the
    // project and the project outlives the bank made from it.
    test::TempDir dir;
    MyProject project;
    CMyBank bank{project};
};

TEST_F(ProjectConversion, GivesEachMappedCellAZoneVelocityByVelocity) {
    project.GetProgram(0)->SetAttack(250);
    const KvsProg& program = bank.AddProgram(*project.GetProgram(0));
    EXPECT_EQ(bank.GetName(), "Piano");
    EXPECT_EQ(program.GetKeyRange(), (KvsRange{36, 72}));

    using Zone = std::tuple<std::string, int, KvsRange, KvsRange>;
    std::vector<Zone> zones;
    for (const KvsProg& zone : program.Zones()) {
        zones.emplace_back(zone.GetName(), zone.GetVoice()->RootKey(), zone.GetKeyRange(), zone.GetVelRange());
    }
    // A mapped key covers the keys above the previous mapped one up to itself, so 48 gets 37 to
    // 48. The last one, 60, runs on to the end of the key range at 72. Velocities split the same
    // way: 63 takes 1 to 63 and 127 takes 64 to 127.
    EXPECT_EQ(zones, (std::vector<Zone>{{"Piano63_c1", 36, {36, 36}, {1, 63}},
                                        {"Piano63_c2", 48, {37, 48}, {1, 63}},
                                        {"Piano63_c3", 60, {49, 72}, {1, 63}},
                                        {"Piano127_c1", 36, {36, 36}, {64, 127}},
                                        {"Piano127_c2", 48, {37, 48}, {64, 127}},
                                        {"Piano127_c3", 60, {49, 72}, {64, 127}}}));

    std::vector<std::pair<float, float>> stages;
    for (const auto [level, time] : program.GetEnvAmp()->Convert("ADR")) stages.emplace_back(level, time);
    // A stage pairs the level it starts from with its time in seconds, so the attack of 250 reads
    // as level 0 and 0.25.
    EXPECT_EQ(stages, (decltype(stages){{0, 0.25f}, {1, 0.5f}, {1, 0.6f}}));
}

TEST_F(ProjectConversion, DescribesTheRecordingInTheZonesSample) {
    VlpSamp& recorded = project.GetProgram(0)->GetSample(36, 63);
    recorded.rate = 48000;
    recorded.bits = 24;
    recorded.channels = 2;
    recorded.SetSize(9000);
    recorded.SetSpan(100, 8000);

    // The two numberings differ, 0 becoming -1 and 2 becoming 4, so a plain cast of the loop mode
    // would not do.
    for (const auto& [loopMode, playMode] : {std::pair{0, -1}, {1, 1}, {2, 4}, {3, 3}}) {
        recorded.SetLoop(2000, 7000, static_cast<LoopMode>(loopMode));
        // Without the reset, each round would add another program to the same bank.
        bank.ResetAll();
        const KvsVoice& voice = *bank.AddProgram(*project.GetProgram(0)).GetChild()->GetVoice();
        EXPECT_EQ(static_cast<int>(voice.PlayMode()), playMode);
        EXPECT_EQ((std::array{voice.SampleRate(), voice.BitDepth(), voice.ChannelCount(), voice.SampleSize(),
                              voice.SampleStart(), voice.SampleEnd(), voice.LoopStart(), voice.LoopEnd()}),
                  (std::array{48000, 24, 2, 9000, 100, 8000, 2000, 7000}));
        EXPECT_EQ(voice.GetSample()->GetFullPath(), project.GetProgram(0)->SamplePath(36, 63));
        EXPECT_EQ(voice.GetSample()->GetUserData<VlpSamp>(), &recorded);
    }
}

TEST_F(ProjectConversion, GivesEachProgramOfAnInstrumentItsSwitch) {
    project.CreateProgram("Organ");
    MyInst& instrument = project.GetInstrument();
    for (const int index : {1, -1, 0, 7}) instrument.AddProgram(index);
    // Each call adds the instrument to the bank again. The decltype below only takes the result
    // type and does not run the lambda.
    const auto switches = [&] {
        std::vector<std::pair<std::string, std::vector<KvsDim>>> found;
        for (const KvsProg& child : bank.AddInstrument(instrument).Children()) {
            found.emplace_back(child.GetName(), child.Dims());
        }
        return found;
    };
    using Switches = decltype(switches());

    instrument.SetLoKey(24);
    // Indexes -1 and 7 name no program and give no child, but they still use up a slot. Piano
    // stands in slot 2 and so gets key 24 + 2 = 26. With a controller, four slots share 128
    // values, 32 each, and slot 2 gets 64 to 95.
    EXPECT_EQ(switches(), (Switches{{"Organ", {{133, 24, 24}}}, {"Piano", {{133, 26, 26}}}}));
    EXPECT_EQ(bank.GetName(), "Organ_ks");
    instrument.SetControl(1);
    EXPECT_EQ(switches(), (Switches{{"Organ", {{1, 0, 31}}}, {"Piano", {{1, 64, 95}}}}));
    EXPECT_EQ(bank.SampleFolderCount(), 1);
}

}  // namespace
}  // namespace vorlane
