/*
 * Checks that preferences and mapping templates pass from one `CMyPrefs` object to the next by way
 * of their files. The template tests save through `g_prefs` and read back through a fresh object,
 * so the results come from the file and not from memory. They also cover its byte layout, a write
 * that fails and damage in the middle.
 */
#include "app/CMyPrefs.h"
#include "platform/Folders.h"
#include "support/Bytes.h"
#include "support/Files.h"
#include "support/app/AppTest.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;

class CMyPrefsTest : public FreshMachineTest {
protected:
    static CMapping Mapping(int key) {
        CMapping mapping;
        mapping.SetNote(key, true);
        mapping.SetVelo(100, true);
        return mapping;
    }

    /// Each template of the file as "name:key".
    static std::vector<std::string> Stored(bool whole) {
        CMyPrefs prefs;
        EXPECT_EQ(prefs.LoadMappingTemplates(), whole);
        std::vector<std::string> found;
        for (int i = 0; i < prefs.templates.Size(); ++i) {
            // `Mapping` sets a single key, so the first key after -1 is enough to tell the
            // templates apart.
            found.push_back(prefs.templates.GetName(i) + ":" +
                            std::to_string(prefs.templates.GetData(i).GetNextKey(-1)));
        }
        return found;
    }

    const std::string file = platform::DataFolder() + "/Vorlane/mapping_templates.dat";
};

TEST_F(CMyPrefsTest, StartsWithDefaultsAndKeepsItsValuesForTheNextRun) {
    {
        // The end of this block destroys the object, which saves the values that the second one
        // loads.
        CMyPrefs prefs;
        prefs.LoadPreferences(CMyPrefs::kName);
        EXPECT_EQ(prefs.GetOutPath(), home / "Vorlane_folder/");
        EXPECT_EQ(prefs.updateServer, "");
        // The newest comes first and four are kept: E pushes A out, leaving E D C B. The next C
        // moves to the front, C E D B, and the last changes nothing. The path of 400 characters
        // must not appear.
        for (const char* path : {"/x/A", "/x/B", "/x/C", "/x/D", "/x/E", "/x/C", "/x/C"}) prefs.AddRecentPath(path);
        prefs.AddRecentPath(std::string(400, 'x'));
        prefs.sampleRate = 96000;
        prefs.midiOutput = "Synth";
        prefs.playerPosition = {1, 2, 300, 400};
        prefs.SetOutPath("/");
    }
    CMyPrefs prefs;
    prefs.LoadPreferences(CMyPrefs::kName);
    std::string recent;
    for (int i = 0; i < prefs.PathCount(); ++i) recent += prefs.GetFileName(i);
    EXPECT_EQ(recent, "CEDB");
    EXPECT_EQ(prefs.sampleRate, 96000);
    EXPECT_EQ(prefs.midiOutput, "Synth");
    EXPECT_EQ(prefs.playerPosition.bottom, 400);
    EXPECT_EQ(prefs.GetOutPath(), home / "Vorlane_folder/") << "one character is no folder";
}

TEST_F(CMyPrefsTest, StoresTemplatesInOrderAndKeepsTheOldFileOnAFullDisk) {
    ASSERT_TRUE(g_prefs->SaveMappingTemplates());
    EXPECT_EQ(ReadFile(file), Bytes().Chunk("LIST", Bytes().Raw("MAPI").Chunk("vers", Bytes().I32(1))).Get());

    g_prefs->templates.Add("Odd", Mapping(60));
    g_prefs->templates.Add("Odd", Mapping(48));
    ASSERT_TRUE(g_prefs->SaveMappingTemplates());
    // The file of an empty list takes 24 bytes, and 8 more precede the first template's "MAPI",
    // hence 32. The name chunk's size of 7 is a 4-byte length plus the 3 letters of "Odd"; "RIFF"
    // follows this odd size without a padding byte.
    EXPECT_EQ(ReadFile(file).substr(32, 23), Bytes().Raw("MAPIname").I32(7).I32(3).Raw("OddRIFF").Get());
    EXPECT_THAT(Stored(true), ElementsAre("Odd:60", "Odd:48"));

    g_prefs->templates.Add("Third", Mapping(36));
    {
        // The save with "Third" must fail at this limit, and the file must still hold the two
        // templates of the save before.
        const FileSizeLimit fullDisk(100);
        EXPECT_FALSE(g_prefs->SaveMappingTemplates());
    }
    EXPECT_THAT(g_prefs->GetError(), testing::HasSubstr("mapping_templates.dat"));
    EXPECT_THAT(Stored(true), ElementsAre("Odd:60", "Odd:48"));
}

TEST_F(CMyPrefsTest, KeepsTheTemplatesBeforeADamagedOne) {
    g_prefs->templates.Add("One", Mapping(60));
    g_prefs->templates.Add("Two", Mapping(48));
    ASSERT_TRUE(g_prefs->SaveMappingTemplates());
    const std::string good = ReadFile(file);

    // `rfind` lands in the last template, "Two", so "One" stays whole. The 8 skips the tag and the
    // chunk size, to reach the length of the text.
    const std::size_t nameLength = good.rfind("name") + 8;
    for (const std::size_t position : {good.rfind("name"), nameLength, good.rfind("data"), good.rfind("ksel") + 4}) {
        // Each round damages a new copy of the good file, in one place only. Where the four bytes
        // are a little-endian number, they read as -16, or as almost 2^32 without a sign.
        WriteFile(file, std::string(good).replace(position, 4, "\xf0\xff\xff\xff"));
        EXPECT_THAT(Stored(false), ElementsAre("One:60")) << position;
    }

    const std::string damaged = ReadFile(file);
    CMyPrefs prefs;
    EXPECT_FALSE(prefs.LoadMappingTemplates());
    // The second save must leave the copy set aside by the first alone: setting the file aside
    // again would replace the damaged bytes with the good file just written.
    EXPECT_TRUE(prefs.SaveMappingTemplates() && prefs.SaveMappingTemplates());
    EXPECT_THAT(Stored(true), ElementsAre("One:60"));
    EXPECT_EQ(ReadFile(file + ".damaged"), damaged) << "the rest may yet be rescued";
}

}  // namespace
}  // namespace vorlane::test
