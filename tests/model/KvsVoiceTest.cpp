/*
 * Checks a voice that holds up to two samples, either one per channel or a single one with two
 * channels. Questions can go to one channel or to the voice as a whole, and a value set on the
 * voice overrides that of its samples. Samples count the voices that retain them, so copies of a
 * voice can share them.
 */
#include <gtest/gtest.h>

#include "model/KvsVoice.h"

namespace vorlane {
namespace {

// The voice must have room, since CreateSample returns null once there are two samples. An end of
// 0 means the last frame, here 999.
KvsSamp& AddSample(KvsVoice& voice, std::string_view name, int channels = 1) {
    KvsSamp& sample = *voice.CreateSample();
    sample.SetName(name);
    sample.SetParameter(44100, 24, channels);
    sample.SetSize(1000, 10, 0);
    return sample;
}

TEST(KvsVoice, FitsSampleNamesToTheLengthAsked) {
    struct Case {
        const char* name;
        int channels, index, channel, length;
        const char* expected;
    };
    // A name that is too long is cut to fit two base-36 digits of the index: 40 is 36 + 4, so
    // "14". Only two digits fit, so 1300 wraps to 1300 - 1296 = 4, "04". The channel mark takes
    // two more characters, so "Strings10" at length 10 keeps six.
    for (const Case& c : {Case{"Strings1", 1, 40, -1, 8, "Strings1"}, Case{"Strings1", 1, 40, 0, 6, "Stri14"},
                          Case{"Strings1", 1, 1300, -1, 6, "Stri04"}, Case{"Strings1", 1, 1295, -1, 6, "StriZZ"},
                          Case{"Strings1", 1, KvsSamp::kNoIndex, -1, 6, "StriZZ"},
                          Case{"Flöte 100", 1, 0, -1, 5, "Fl00"}, Case{"Strings1", 2, 0, 0, 10, "Strings1-L"},
                          Case{"Strings10", 2, 1, 1, 10, "String01-R"}, Case{"Strings1", 2, 0, 2, 10, ""}}) {
        KvsVoice voice;
        AddSample(voice, c.name, c.channels).SetIndex(c.index);
        EXPECT_EQ(voice.SampleName(c.channel, c.length), c.expected);
    }
    EXPECT_EQ(KvsVoice().SampleName(KvsVoice::kAllChannels, 20), "dummy");
    EXPECT_EQ(KvsVoice().SampleName(0, 20), "");
}

TEST(KvsVoice, NamesAPairAfterItsLeftSampleWithoutTheMark) {
    // Separators before the mark go with it, but a name that is nothing but "L" stays, as it would
    // otherwise be empty.
    for (const auto& [left, expected] :
         {std::pair{"Violin-L", "Violin"}, {"Violin  L", "Violin"}, {"Violin (L)", "Violin"}, {"L", "L"}}) {
        KvsVoice voice;
        AddSample(voice, left);
        AddSample(voice, "right");
        EXPECT_EQ(voice.SampleName(KvsVoice::kAllChannels, 31), expected);
        EXPECT_EQ(voice.SampleName(1, 31), "right");
    }
}

TEST(KvsVoice, ReadsEachChannelsSampleUnlessOverridden) {
    KvsVoice voice;
    AddSample(voice, "left").SetLoop(100, 200);
    KvsSamp& right = AddSample(voice, "right");
    EXPECT_TRUE(voice.CanInterleave());
    right.SetSize(500'000'000, 20, 0);
    EXPECT_FALSE(voice.CanInterleave());
    // Both channels count at the longer size: 500,000,000 * 3 bytes * 2. That is more than a
    // signed 32-bit integer can hold.
    EXPECT_EQ(voice.DataSize(), 3'000'000'000);
    EXPECT_EQ(voice.SampleStart(), 10);
    EXPECT_EQ(voice.SampleStart(1), 20);
    EXPECT_EQ(voice.SampleEnd(0), 999);
    EXPECT_EQ(voice.LoopEnd(), 200);
    EXPECT_EQ(voice.RootKey(), 60);
    // Loop points alone do not make a loop; the play mode decides. IsSet reports only overrides,
    // not what the sample has.
    EXPECT_FALSE(voice.IsLooped());
    EXPECT_FALSE(voice.IsSet(KvsVoiceParam::kLoop));

    // Zero is a valid override for start, loop start and pitch, so it cannot stand for "not set".
    // An override applies to both channels, but a channel 2 still does not exist and gives 0.
    voice.OverrideStart(0);
    voice.OverrideEnd(700);
    voice.OverrideLoop(0, 600);
    voice.OverridePitch(0);
    voice.OverrideTuno(-30);
    voice.OverridePlayMode(KvsPlay::kAlternate);
    EXPECT_EQ(voice.SampleStart(1), 0);
    EXPECT_EQ(voice.SampleEnd(0), 700);
    EXPECT_EQ(voice.LoopStart(), 0);
    EXPECT_EQ(voice.LoopEnd(1), 600);
    EXPECT_EQ(voice.LoopEnd(2), 0);
    EXPECT_EQ(voice.RootKey(), 0);
    EXPECT_EQ(voice.GetTuno(), -30);
    EXPECT_TRUE(voice.IsLooped());
    EXPECT_TRUE(voice.IsSet(KvsVoiceParam::kLoop));
}

TEST(KvsVoice, RetainsItsSamplesAndSharesThoseItCreated) {
    KvsSamp shared;
    KvsVoice copy;
    {
        KvsVoice voice;
        voice.AddSample(shared);
        AddSample(voice, "own");
        // The voice is full, so this call neither adds nor retains; otherwise the count below
        // would be 3, not one for each voice.
        voice.AddSample(shared);
        EXPECT_EQ(voice.CreateSample(), nullptr);
        copy = voice;
        EXPECT_EQ(shared.RetainCount(), 2);
    }
    copy.RemoveSample(0);
    EXPECT_EQ(shared.RetainCount(), 0);
    ASSERT_EQ(copy.SampleCount(), 1);
    // The created sample outlives the voice that made it because the copy shares it, and it moves
    // up to first place after the removal.
    EXPECT_EQ(copy.GetSample()->GetName(), "own");
}

}  // namespace
}  // namespace vorlane
