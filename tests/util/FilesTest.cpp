#include <array>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/Folders.h"
#include "support/Files.h"
#include "support/TempDir.h"
#include "util/FileReplacement.h"
#include "util/ZekDir.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(ZekDir, WalksPathsOfBothForms) {
    ZekDir posix("/a/b/c  ");
    EXPECT_EQ(posix.MakeFilePath("take", "wav"), "/a/b/c/take.wav");
    EXPECT_EQ(posix.MakeFilePath("take", ".wav"), "/a/b/c/take.wav");
    EXPECT_EQ(posix.SubPathCount(), 4);
    EXPECT_EQ(posix.SubPath(2), "b");
    for (const char* expected : {"/a/b/", "/a/", "/a/"}) {
        posix.CloseFolder();
        EXPECT_EQ(posix.GetPath(), expected);
    }

    const ZekDir colon("Disk:a:b");
    EXPECT_EQ(colon.MakeFilePath("take"), "Disk:a:b:take");
    EXPECT_EQ(NativePath(colon.GetPath()), "/a/b/");
}

TEST(ZekDir, KeepsItsPathWhenAFolderCannotBeEntered) {
    const test::TempDir temp;
    test::WriteFile(temp / "file", "x");
    ZekDir dir(temp.GetPath());
    EXPECT_FALSE(dir.OpenFolder("missing"));
    EXPECT_FALSE(dir.CreateFolder("file"));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_EQ(dir.GetPath(), temp / "");

    EXPECT_TRUE(dir.CreateFolder("new"));
    EXPECT_EQ(dir.GetPath(), temp / "new/");
    EXPECT_TRUE(fs::is_directory(temp / "new"));
}

TEST(ZekDir, FindsTheDesktopOrFallsBackToHome) {
    const std::string home = platform::HomeFolder();
    test::WriteFile(home + "/.config/user-dirs.dirs", "# Folders\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n");
    ZekDir dir;
    dir.SetPath(XPATH::kDesktop);
    EXPECT_EQ(dir.GetPath(), home + "/");

    fs::create_directory(home + "/Bureau");
    dir.SetPath(XPATH::kDesktop);
    EXPECT_EQ(dir.GetPath(), home + "/Bureau/");
}

TEST(ZelFile, MeasuresCopiesAndDeletesThroughColonPaths) {
    const test::TempDir temp;
    std::string volume = "Disk" + temp / "";
    std::ranges::replace(volume, '/', ':');
    test::WriteFile(temp / "a", std::string("\1\0\0\0\4\0\0\0\7", 9));

    EXPECT_TRUE(ZelFileCopy(volume + "a", volume + "b"));
    EXPECT_FALSE(ZelFileCopy(volume + "missing", volume + "b"));
    EXPECT_EQ(ZelFileSize(volume + "b"), 9);
    EXPECT_EQ(ZelFileChecksum(volume + "b", 100), 5u);
    EXPECT_FALSE(ZelFileRename(volume + "b", volume + "c"));
    EXPECT_TRUE(ZelFileDelete(volume + "a"));
    EXPECT_EQ(ZelFileSize(volume + "a"), 0);
    EXPECT_THAT(test::ListFiles(temp.GetPath()), ElementsAre("b"));
}

TEST(FileReplacement, TouchesTheTargetOnlyOnCommit) {
    const test::TempDir temp;
    test::WriteFile(temp / "song", "old");
    {
        FileReplacement abandoned(temp / "song");
        test::WriteFile(abandoned.GetTempPath(), "half");
    }
    FileReplacement unwritten(temp / "song");
    EXPECT_FALSE(unwritten.Commit());
    EXPECT_THAT(unwritten.GetError(), testing::HasSubstr(temp / "song"));
    EXPECT_EQ(test::ReadFile(temp / "song"), "old");
    EXPECT_THAT(test::ListFiles(temp.GetPath()), ElementsAre("song"));
}

TEST(FileReplacement, KeepsLinksAndPermissions) {
    const test::TempDir temp;
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    test::WriteFile(temp / "song", "old");
    fs::permissions(temp / "song", ownerOnly);
    fs::create_symlink("song", temp / "link");

    FileReplacement replacement(temp / "link");
    test::WriteFile(replacement.GetTempPath(), "new");
    ASSERT_TRUE(replacement.Commit());
    EXPECT_TRUE(fs::is_symlink(temp / "link"));
    EXPECT_EQ(test::ReadFile(temp / "song"), "new");
    EXPECT_EQ(fs::status(temp / "song").permissions(), ownerOnly);
}

TEST(FileReplacement, LeavesALeftoverThatIsStillBeingWritten) {
    const test::TempDir temp;
    const std::string target = temp / "take.wav";
    {
        FileReplacement writer(target);
        ASSERT_TRUE(writer.MarkTempFile());
        test::WriteFile(writer.GetTempPath(), "new");
        FileReplacement::RemoveLeftover(target);
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(test::ReadFile(target), "new");

    // A writer in another process, which then dies.
    std::array<int, 2> ready{};
    ASSERT_EQ(pipe(ready.data()), 0);
    const std::string hidden = FileReplacement(target).GetTempPath();
    const pid_t writer = fork();
    if (writer == 0) {
        platform::WriteMark mark;
        const char done = mark.Take(hidden) ? 1 : 0;
        static_cast<void>(write(ready[1], &done, 1));
        pause();
        _exit(0);
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    ASSERT_EQ(done, 1);
    FileReplacement::RemoveLeftover(target);
    EXPECT_TRUE(fs::exists(hidden));
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    FileReplacement::RemoveLeftover(target);
    EXPECT_FALSE(fs::exists(hidden));
    for (const int end : ready) close(end);
}

TEST(FileReplacement, RemovesNoLeftoverThroughALink) {
    const test::TempDir temp;
    fs::create_directory(temp / "elsewhere");
    test::WriteFile(temp / "elsewhere/take.wav", "a take");
    test::WriteFile(temp / "elsewhere/.take.wav.tmp", "somebody's");
    fs::create_symlink(temp / "elsewhere/take.wav", temp / "link.wav");
    test::WriteFile(temp / "precious", "the user's");
    fs::create_symlink(temp / "precious", temp / ".song.wav.tmp");

    FileReplacement::RemoveLeftover(temp / "link.wav");
    FileReplacement::RemoveLeftover(temp / "song.wav");
    EXPECT_THAT(test::ListFiles(temp.GetPath()),
                ElementsAre(".song.wav.tmp", "elsewhere/.take.wav.tmp", "elsewhere/take.wav", "link.wav", "precious"));
}

}  // namespace
}  // namespace vorlane
