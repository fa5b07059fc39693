/*
 * Checks the buffered disk file against plain strings and against what is really on disk. One file
 * object is opened again and again within a test, so a failed or finished use must not leak into
 * the next. Errors while writing are expected from Close, which is why the tests look at its
 * result and not at that of Print.
 */
#include <array>

#include <sys/stat.h>

#include "FileFixture.h"
#include "fileio/VFileDisk.h"

namespace vorlane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class VFileDiskTest : public FileFixture {
protected:
    VFileDisk file_;
};

TEST_F(VFileDiskTest, AppendsPatchesAndReadsAcrossBlocksLikeAString) {
    // The fixed seed repeats the same steps on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    const auto length = [&] { return random() % 4 == 0 ? random() % 10000 : random() % 50; };
    std::string expected;
    ASSERT_TRUE(file_.OpenWrite(path_));
    for (unsigned step = 0; step < 600; ++step) {
        const std::string bytes = RandomBytes(length(), step);
        const std::size_t back = random() % 2 == 0 ? 0 : std::min(length(), expected.size());
        file_.SetPos(expected.size() - back);
        file_.Print(bytes);
        // replace stops at the end of the string and inserts the rest, as a file grows: with 100
        // bytes, going back 10 and writing 50 leaves 140.
        expected.replace(expected.size() - back, bytes.size(), bytes);
    }
    ASSERT_TRUE(file_.Close());
    ASSERT_TRUE(Content() == expected);

    ASSERT_TRUE(file_.OpenRead(path_));
    for (int step = 0; step < 600; ++step) {
        // This relies on the first half having made the file longer than 29999 bytes; otherwise
        // the unsigned subtraction would wrap around.
        const std::size_t position = expected.size() - random() % 30000;
        std::string bytes(length(), '\0');
        file_.SetPos(position);
        const std::string wanted = expected.substr(position, bytes.size());
        bytes.resize(file_.Read(bytes.data(), 1, bytes.size()));
        ASSERT_TRUE(bytes == wanted) << position;
    }
    EXPECT_TRUE(file_.Close());
}

TEST_F(VFileDiskTest, HoldsBackOnlyTheIncompleteBlock) {
    for (const std::size_t size : {0, 4095, 8192, 8193}) {
        ASSERT_TRUE(file_.OpenWrite(path_));
        for (std::size_t i = 0; i < size; ++i) file_.Print("x");
        // The division rounds down to whole blocks: of 4095 bytes none is on disk yet, of 8193
        // there are 8192.
        EXPECT_EQ(Content().size(), size / 4096 * 4096);
        ASSERT_TRUE(file_.Close());
        EXPECT_EQ(Content().size(), size);
    }
}

TEST_F(VFileDiskTest, SwapsEachElementOfABigEndianFile) {
    const std::string triples = RandomBytes(9000);
    const std::array<std::uint16_t, 3> numbers{0x0102, 0x0304, 0x0506};
    ASSERT_TRUE(file_.OpenWrite(path_, std::endian::big));
    EXPECT_EQ(file_.Write(numbers.data(), 2, 3), 6u);
    // After the 6 bytes above, the element that starts at 4095 straddles the block border at 4096.
    file_.Write(triples.data(), 3, 3000);
    ASSERT_TRUE(file_.Close());
    EXPECT_EQ(Content().substr(0, 6), "\1\2\3\4\5\6");

    ASSERT_TRUE(file_.OpenUpdate(path_, std::endian::big));
    file_.SetPos(2);
    file_.Update(numbers.data(), 2, 1);
    ASSERT_TRUE(file_.Close());

    std::array<std::uint16_t, 3> read{};
    std::string readTriples(9000, '\0');
    ASSERT_TRUE(file_.OpenRead(path_, std::endian::big));
    file_.Read(read.data(), 2, 3);
    file_.Read(readTriples.data(), 3, 3000);
    EXPECT_THAT(read, ElementsAre(0x0102, 0x0102, 0x0506));
    EXPECT_TRUE(readTriples == triples);
}

TEST_F(VFileDiskTest, ReadsLinesThroughAColonPathAndNothingBeyondTheEnd) {
    // The path becomes "Volume:tmp:file" in form, and opening it must drop the volume name in
    // front.
    std::string colonPath = "Volume" + Holding("one\nthree");
    std::ranges::replace(colonPath, '/', ':');
    ASSERT_TRUE(file_.OpenRead(colonPath));
    EXPECT_EQ(file_.GetLine(80), "one\n");
    EXPECT_EQ(file_.GetLine(3), "thr");
    EXPECT_EQ(file_.GetLine(80), "ee");
    // Seek counts from the current position, here the end at 9, so it leads to 14. From the start,
    // 5 would still be inside the text.
    file_.Seek(5);
    EXPECT_EQ(file_.GetChar(), VFile::kEndOfData);
}

TEST_F(VFileDiskTest, ReportsWhatCannotBeOpened) {
    // An ordinary open of a pipe for reading waits for a writer, and none comes here.
    ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
    for (const std::string& path : {folder_ / "missing", folder_.GetPath(), path_}) {
        EXPECT_FALSE(file_.OpenRead(path));
        EXPECT_THAT(file_.GetError(), HasSubstr(path));
    }
    EXPECT_FALSE(file_.OpenWrite(folder_ / "missing/file"));
    EXPECT_EQ(file_.Write("abc", 1, 3), 0u);
    EXPECT_FALSE(file_.Close());
}

TEST_F(VFileDiskTest, CloseReportsAFullDiskWhereverItStruck) {
    // With blocks of 4096 bytes, room for 0 fails at the first block, 5000 at the second, and 9999
    // at the remaining 1808 bytes that Close writes.
    for (const int room : {0, 5000, 9999}) {
        const FileSizeLimit limit(room);
        ASSERT_TRUE(file_.OpenWrite(path_));
        file_.Print(RandomBytes(10000));
        EXPECT_FALSE(file_.Close()) << room;
        EXPECT_THAT(file_.GetError(), HasSubstr(path_));
    }
    // The limit is gone, and the same object must have forgotten its earlier error.
    ASSERT_TRUE(file_.OpenWrite(path_));
    EXPECT_TRUE(file_.Close());
}

TEST_F(VFileDiskTest, ReplacesAFileOnlyWithACompleteOne) {
    Holding("old");
    {
        VFileDisk abandoned;
        ASSERT_TRUE(abandoned.OpenReplacement(path_));
        // More than one block, so data has been written out by the time the object is destroyed
        // without Close.
        abandoned.Print(RandomBytes(5000));
    }
    {
        const FileSizeLimit limit(2);
        ASSERT_TRUE(file_.OpenReplacement(path_));
        file_.Print("new");
        EXPECT_FALSE(file_.Close());
    }
    // Neither the abandoned nor the failed replacement may leave a second file behind.
    EXPECT_THAT(ListFiles(folder_.GetPath()), ElementsAre("file"));

    ASSERT_TRUE(file_.OpenReplacement(path_));
    file_.Print("new");
    EXPECT_EQ(Content(), "old");
    EXPECT_TRUE(file_.Close());
    EXPECT_EQ(Content(), "new");
}

}  // namespace
}  // namespace vorlane::test
