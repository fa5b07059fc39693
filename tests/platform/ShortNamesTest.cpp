/*
 * Checks how port names are shortened to a byte limit without clashes, and how ALSA port names
 * lose the parts that differ between sessions.
 */
#include <set>

#include <gtest/gtest.h>

#include "platform/ShortNames.h"
#include "platform/rtmidi/RtMidiSystem.h"
#include "util/Text.h"

namespace vorlane::platform {
namespace {

TEST(ShortNames, FitAndDifferAndDoNotDependOnTheirNeighbours) {
    const std::string stem = "Pulse: Eingebautes Tongerät, äääääääääää Kanal ";
    ShortNames list;
    std::set<std::string> given;
    // The limit counts bytes and "ä" takes two, so a careless cut could split one. The repeated
    // names must still come out different.
    for (const std::string& name : {stem + "1", stem + "2", stem + "2", std::string(39, 'a'), std::string(39, 'a')}) {
        const std::string fitted = list.Add(name);
        EXPECT_LE(fitted.size(), kMaxShortName);
        EXPECT_TRUE(IsUtf8(fitted)) << fitted;
        EXPECT_TRUE(given.insert(fitted).second) << fitted;
    }
    // A fresh list gives the same result, so it does not hang on the names added before.
    EXPECT_TRUE(given.contains(ShortNames().Add(stem + "2")));
    EXPECT_TRUE(given.contains(std::string(39, 'a')));
    // 40 bytes are one too many: 34 letters and a suffix of 5 make 39.
    EXPECT_EQ(ShortNames().Add(std::string(40, 'a')), std::string(34, 'a') + "~eb83") << "projects store this";
}

TEST(ShortNames, AlsaPortsLoseTheNumbersThatChange) {
    // The trailing address goes in all three. The bracketed 4711 goes too, but the 2 of "Rack (2)"
    // stays.
    for (const auto& [name, stable] : {std::pair{"Keys 49:Keys 49 MIDI 1 24:0", "Keys 49 MIDI 1"},
                                       {"Synth (4711):Input port (4711:0) 128:0", "Synth:Input port"},
                                       {"Rack (2):Port A 20:1", "Rack (2):Port A"}}) {
        EXPECT_EQ(StableAlsaName(name), stable);
    }
}

}  // namespace
}  // namespace vorlane::platform
