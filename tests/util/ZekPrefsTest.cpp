#include <gtest/gtest.h>

#include "platform/Folders.h"
#include "support/Files.h"
#include "util/ZekPrefs.h"

namespace vorlane {
namespace {

struct Values {
    std::int32_t rate = 44100;
    std::string device = "none";
};

class Prefs : public Values, public ZekPrefs {
    void OnInit() override {
        CreateData("rate", rate);
        CreateString("device", device, 12);
    }
};

std::string StorePath(const std::string& name) {
    return platform::ConfigFolder() + "/com.zel." + name + ".conf";
}

TEST(ZekPrefs, SavesOnDestructionButNeverBeforeALoad) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.LoadPreferences("Kept"));
        prefs.rate = 0x0A25FF00;  // a line feed, the escape character, not UTF-8, a zero
        prefs.device = "é=100%41\n";
    }
    EXPECT_FALSE(Prefs().SavePreferences());

    Prefs prefs;
    ASSERT_TRUE(prefs.LoadPreferences("Kept"));
    EXPECT_EQ(prefs.rate, 0x0A25FF00);
    EXPECT_EQ(prefs.device, "é=100%41\n");
}

TEST(ZekPrefs, SurvivesValuesOfTheWrongSize) {
    test::WriteFile(StorePath("Odd"), "rate=%01%\nnonsense\ndevice=A very long device name\n");
    Prefs prefs;
    ASSERT_TRUE(prefs.LoadPreferences("Odd"));
    EXPECT_EQ(prefs.rate, 44100);
    EXPECT_EQ(prefs.device, "A very long ");
}

TEST(ZekPrefs, KeepsTheOldFileWhenTheDiskIsFull) {
    test::WriteFile(StorePath("Full"), "device=Mixer\n");
    Prefs prefs;
    ASSERT_TRUE(prefs.LoadPreferences("Full"));
    {
        const test::FileSizeLimit full(4);
        EXPECT_FALSE(prefs.SavePreferences());
    }
    EXPECT_EQ(test::ReadFile(StorePath("Full")), "device=Mixer\n");
}

}  // namespace
}  // namespace vorlane
