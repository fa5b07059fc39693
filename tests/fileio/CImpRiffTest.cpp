/*
 * Tests the chunk reader on files built in memory and written by the fixture. `OpenChunk` takes a
 * level and moves to the next chunk there, skipping what was left unread; `Outline` uses this to
 * walk a whole tree. Failures are sticky until another file is opened, and `IsCutShort` separates
 * a file that ends too early from one whose sizes contradict each other.
 */
#include "FileFixture.h"
#include "fileio/CImpRiff.h"

namespace vorlane::test {
namespace {

using namespace std::string_literals;

class CImpRiffTest : public FileFixture {
protected:
    /// Opens a file of one chunk, and that chunk.
    void OpenChunkOf(std::string_view content) {
        // The second chunk gives a read beyond the first one something to find, so it has to be
        // stopped by the chunk's size and not by the end of the file. A failed ASSERT leaves only
        // this helper, not the calling test.
        ASSERT_TRUE(riff_.OpenRiff(Holding(Bytes().Chunk("data", content).Chunk("next", "more"))));
        ASSERT_TRUE(riff_.OpenChunk(0));
    }

    /// The sizes of the chunks below the current one, with the children of a list in brackets.
    std::string Outline() {
        std::string outline;
        // The level is fixed before the loop, since opening a chunk changes the current one. The
        // loop ends when the parent holds no further chunk, and the caller then goes on one level
        // higher.
        for (const int level = riff_.GetCurrentLevel() + 1; riff_.OpenChunk(level);) {
            outline += riff_.ChunkCmp("LIST") ? "[" + Outline() + "]" : std::to_string(riff_.ChunkSize());
        }
        return outline;
    }

    static std::string List(std::string_view children, std::endian order = std::endian::little) {
        return Bytes(order).Chunk("LIST", "test" + std::string(children)).Get();
    }

    CImpRiff riff_;
};

TEST_F(CImpRiffTest, WalksPastUnreadDataOddSizesAndEmptyLists) {
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        const std::string odd = Bytes(order).Chunk("odd ", "abc").Get();
        const std::string loop = Bytes(order).Chunk("loop", Bytes(order).I32(-7).F32(0.5f).I8(0)).Get();
        const std::string file = List(loop + List("", order) + List(odd + odd, order) + odd, order);
        ASSERT_TRUE(riff_.OpenRiff(Holding(file), order));
        // 9 is the "loop" chunk of 4 + 4 + 1 bytes, [] the empty list, [33] the two odd chunks and
        // 3 the last one. No pad bytes are written or expected here.
        EXPECT_EQ(Outline(), "[9[][33]3]");

        riff_.RewindRiff();
        ASSERT_TRUE(riff_.OpenChunk(0));
        EXPECT_TRUE(riff_.ChunkCmp("LIST", "test"));
        EXPECT_FALSE(riff_.ChunkCmp("LIST", "else"));
        ASSERT_TRUE(riff_.OpenChunk(1));
        EXPECT_EQ(riff_.GetLong(), -7);
        EXPECT_EQ(riff_.GetFloat(), 0.5f);
        // One byte of "loop" is still unread and has to be skipped to reach the list behind it.
        ASSERT_TRUE(riff_.OpenChunk(1));
        EXPECT_TRUE(riff_.ChunkCmp("LIST"));
        EXPECT_FALSE(riff_.Failed());
    }
}

TEST_F(CImpRiffTest, SkipsPadBytesWhenAskedTo) {
    riff_.ForceEvenSize(true);
    ASSERT_TRUE(riff_.OpenRiff(Holding(List(Bytes().Chunk("odd ", "abc").I8(0).Chunk("next", "ab")))));
    // Two sizes, 4 and 2: with even sizes forced, the chunk of 3 bytes is reported with its pad
    // byte.
    EXPECT_EQ(Outline(), "[42]");
}

TEST_F(CImpRiffTest, ReadsEachKindOfText) {
    OpenChunkOf("abcdab\0xabc\0\2xyzend"s);
    std::string full, padded, terminated, counted, unterminated;
    // The second field is "ab", a zero and "x", of which the text before the zero counts. The
    // counted field takes four bytes including its length, so "z" is dropped and "end" remains,
    // which stops at the chunk's end without a zero.
    EXPECT_TRUE(riff_.GetString(full, 4) && riff_.GetString(padded, 4) && riff_.GetString(terminated) &&
                riff_.GetPString(counted, 4) && riff_.GetString(unterminated));
    EXPECT_THAT((std::vector{full, padded, terminated, counted, unterminated}),
                testing::ElementsAre("abcd", "ab", "abc", "xy", "end"));
}

TEST_F(CImpRiffTest, AFieldBeyondItsChunkEndsTheReading) {
    OpenChunkOf(Bytes().I32(1).I16(2));
    std::int32_t first = 0, second = 99;
    // The chunk has 6 bytes: the first number fits, the second does not and keeps its old value.
    EXPECT_FALSE(riff_.Get(first, second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 99);
    EXPECT_FALSE(riff_.OpenChunk(0));
    EXPECT_THAT(riff_.GetError(), testing::HasSubstr(path_));

    OpenChunkOf("text");
    std::string text;
    // Added to a position, this length would wrap around and seem to fit.
    EXPECT_FALSE(riff_.GetString(text, static_cast<std::size_t>(-1)));
}

TEST_F(CImpRiffTest, RefusesChunksThatDoNotFit) {
    std::string deep;
    for (int level = 0; level <= CImpRiff::kMaxLevels; ++level) deep = List(deep);
    // With these bytes behind the list, a chunk may overrun its parent and still lie within the
    // file.
    const std::string behind = Bytes().Chunk("next", "more than enough").Get();
    // In turn: 5 bytes announced where 4 are left, a size that wraps to 0 in 32 bits once the 8
    // bytes of header are added, too few bytes for a header, a list too short for its type, and
    // one level too many.
    for (const std::string& file : {List(Bytes().Raw("long").I32(5).Raw("abcd")), List(Bytes().Raw("huge").I32(-8)),
                                    List("half"), List(Bytes().Chunk("LIST", "ab").Raw("cd")), deep}) {
        ASSERT_TRUE(riff_.OpenRiff(Holding(file + behind)));
        Outline();
        EXPECT_TRUE(riff_.Failed());
        EXPECT_FALSE(riff_.IsCutShort());
    }
}

TEST_F(CImpRiffTest, RecognisesAFileCutAtAnyLength) {
    const std::string file = List(Bytes().Chunk("vers", "1234"));
    for (std::size_t length = 0; length < file.size(); ++length) {
        ASSERT_TRUE(riff_.OpenRiff(Holding(file.substr(0, length))));
        EXPECT_FALSE(riff_.OpenChunk(0));
        EXPECT_TRUE(riff_.IsCutShort()) << length;
        // Id, size and type take 12 bytes. From there on the list can be recognised, although it
        // does not open because its content is incomplete.
        EXPECT_EQ(riff_.ChunkCmp("LIST", "test"), length >= 12);
    }
}

}  // namespace
}  // namespace vorlane::test
