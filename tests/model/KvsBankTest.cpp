/*
 * Checks how a bank names, walks, numbers and deletes what it holds. Samples belong to folders and
 * folders to the bank, while voices deep in the program tree refer to the same samples. Deletion
 * therefore has to follow an order, and numbering has to run across folder borders.
 */
#include <gtest/gtest.h>

#include "model/KvsBank.h"

namespace vorlane {
namespace {

TEST(KvsSamp, SplitsOnlyAThreeLetterExtensionOffItsName) {
    struct Case {
        const char *given, *extension, *name, *path;
    };
    // An empty extension asks for the split, which needs a dot, three letters and something before
    // them. A given extension is appended instead and the name stays whole, so "Piano.aif" with
    // ".wav" ends in ".aif.wav".
    for (const Case& c :
         {Case{"Piano.aif", "", "Piano", "/s/Piano.aif"}, Case{"Piano.aif", ".wav", "Piano.aif", "/s/Piano.aif.wav"},
          Case{"Piano.aiff", "", "Piano.aiff", "/s/Piano.aiff"}, Case{".wav", "", ".wav", "/s/.wav"}}) {
        KvsFolder folder("/s/");
        KvsSamp& sample = folder.CreateSample();
        sample.SetFileName(c.given, c.extension);
        EXPECT_EQ(sample.GetName(), c.name);
        EXPECT_EQ(sample.GetFullPath(), c.path);
    }
}

TEST(KvsSamp, GivesItsUserDataOnlyAsTheTypeAttached) {
    KvsSamp sample;
    int data = 0;
    EXPECT_EQ(sample.GetUserData<int>(), nullptr);
    sample.SetUserData(&data);
    EXPECT_EQ(sample.GetUserData<int>(), &data);
    EXPECT_EQ(sample.GetUserData<float>(), nullptr);
}

TEST(KvsBank, GoesByTheNameOfItsOnlyProgram) {
    KvsBank bank;
    bank.CreateProgram("Piano");
    EXPECT_EQ(bank.GetName(), "Piano");
    bank.CreateProgram("Organ");
    // With two programs there is no single name to borrow, so the bank has none until SetName
    // gives it one.
    EXPECT_EQ(bank.GetName(), "");
    bank.SetName("Keys");
    EXPECT_EQ(bank.GetName(), "Keys");
}

TEST(KvsBank, WalksAndNumbersTheSamplesOfAllFolders) {
    KvsBank bank;
    KvsFolder& first = bank.CreateSampleFolder("/a/");
    KvsFolder& second = bank.CreateSampleFolder("/b/");
    first.CreateSample("x").SetParameter(44100, 16, 2);
    first.CreateSample("y").SetParameter(44100, 16, 1);
    second.CreateSample("z").SetParameter(44100, 16, 2);
    EXPECT_EQ(bank.GetSampleFolder("/b/"), &second);
    EXPECT_EQ(bank.SampleCount(), 3);

    std::string names;
    // Null both starts the walk and ends it; after "y", the last sample of the first folder, it
    // goes on with the second.
    for (auto* sample = bank.GetNextSample(nullptr); sample; sample = bank.GetNextSample(sample)) {
        names += sample->GetName();
    }
    EXPECT_EQ(names, "xyz");

    EXPECT_EQ(bank.IndexAllSamples(), 3);
    EXPECT_EQ(first.GetSampleById(1), first.GetSample("y"));
    // This numbering replaces the one above and counts channels: x takes 2 and y takes 1, so z
    // starts at 3 and the total is 5.
    EXPECT_EQ(bank.IndexAllChannels(), 5);
    EXPECT_EQ(second.GetSample("z")->GetIndex(), 3);
}

TEST(KvsBank, DeletesVoicesBeforeTheSamplesTheyHold) {
    KvsBank bank;
    // The sample is reached twice, from its folder and from a voice two programs down, which is
    // what makes the order of deletion matter.
    const auto fill = [&bank] {
        bank.CreateProgram().CreateProgram().CreateVoice().AddSample(bank.CreateSampleFolder("/a/").CreateSample());
    };
    fill();
    bank.ResetAll();
    EXPECT_EQ(bank.ProgramCount() + bank.SampleFolderCount(), 0);
    fill();  // for the destructor; the address sanitizer sees a wrong order
}

}  // namespace
}  // namespace vorlane
