#include <gmock/gmock.h>

#include "util/KvsList.h"
#include "util/NoteName.h"
#include "util/Text.h"

namespace vorlane {
namespace {

TEST(Text, ShowsWhatIsNotUtf8AsMacRoman) {
    EXPECT_EQ(DisplayText("Flûte €"), "Flûte €");
    EXPECT_EQ(DisplayText("Fl\x9Ete \xAA"), "Flûte ™");
    for (const char* malformed : {"\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82 "}) {
        EXPECT_FALSE(IsUtf8(malformed));
        EXPECT_TRUE(IsUtf8(DisplayText(malformed)));
    }
}

TEST(Text, CutsBetweenCharacters) {
    EXPECT_EQ(CutText("a€b", 3), "a");
    EXPECT_EQ(CutText("a€b", 4), "a€");
    EXPECT_EQ(CutText("a€b", 99), "a€b");
    EXPECT_EQ(CutText("a\x9E\x9E\x9E", 3), "a\x9E\x9E");  // Mac Roman: one byte each
}

TEST(Text, MakesNamesThatStayInTheirFolder) {
    EXPECT_EQ(SafeFileName("../up/x"), ".._up_x");
    EXPECT_EQ(SafeFileName(".."), "__");
    EXPECT_EQ(SafeFileName("Flûte 8' ..."), "Flûte 8' ...");
}

TEST(NoteName, CountsOctavesFromMinusTwo) {
    for (const auto& [key, name] : {std::pair{0, "C-2"}, {23, "B-1"}, {61, "C#3"}, {127, "G8"}, {-1, "-"}}) {
        EXPECT_EQ(NoteName(key), name);
    }
}

TEST(KvsList, SortsWithoutRegardToCase) {
    KvsList list;
    list.ActivateSort();
    for (const char* name : {"beta", "_", "Alpha", "gamma", "alp"}) list.Add(name);
    EXPECT_THAT(std::vector(list.begin(), list.end()), testing::ElementsAre("alp", "Alpha", "beta", "gamma", "_"));
    EXPECT_EQ(list.Add("BETA"), 3);
    EXPECT_EQ(list.GetIndex("beta"), 2);
    EXPECT_EQ(list.GetIndex("beta", 2), -1);
    EXPECT_EQ(list.GetName(6), "");
}

TEST(KvsList, NumbersRepeatedNames) {
    KvsList list;
    for (int i = 0; i < 11; ++i) list.AddUniqueString("Pad  ");
    EXPECT_EQ(list.GetName(0), "Pad");
    EXPECT_EQ(list.GetName(9), "Pad(9)");
    EXPECT_EQ(list.GetName(10), "Pad(a)");
    EXPECT_EQ(list.GetName(list.AddUniqueString("   ")), "untitled");
}

}  // namespace
}  // namespace vorlane
