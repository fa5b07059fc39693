/*
 * Tests the chunk writer by comparing the finished file with bytes put together by hand. Chunks
 * are opened either with `Chunk`, whose result closes the chunk at the end of its scope, or with
 * paired `CreateChunk` and `CloseChunk` calls. Both ways, all chunks have to be closed before
 * `CloseRiff`, which otherwise fails and leaves the old file in place.
 */
#include "FileFixture.h"
#include "fileio/CExpRiff.h"

namespace vorlane::test {
namespace {

using namespace std::string_literals;

class CExpRiffTest : public FileFixture {
protected:
    CExpRiff riff_;
};

TEST_F(CExpRiffTest, PatchesNestedSizesInEitherByteOrder) {
    for (const std::endian order : {std::endian::little, std::endian::big}) {
        ASSERT_TRUE(riff_.OpenRiff(path_, order));
        {
            // The braces set the order of closing: "nums" ends before the next chunk starts, and
            // both end before `form`. The outer scope has to end before `CloseRiff`.
            const auto form = riff_.Chunk("RIFF", "VLPS");
            {
                const auto numbers = riff_.Chunk("nums");
                riff_.AddChar(-1);
                riff_.AddShort(-2);
                riff_.AddLong(3);
                riff_.AddFloat(0.5f);
                riff_.AddDouble(1.0);
            }
            // Without an id only the size is written. The sizes to patch are 19 for "nums", 5000
            // here and 4 + 27 + 5004 = 5035 for the outermost chunk.
            const auto bareSize = riff_.Chunk({});
            riff_.AddDummy(5000);
        }
        ASSERT_TRUE(riff_.CloseRiff());

        const Bytes numbers = Bytes(order).I8(-1).I16(-2).I32(3).F32(0.5f).Int(0x3FF0'0000'0000'0000, 8);
        const Bytes form = Bytes(order).Raw("VLPS").Chunk("nums", numbers).I32(5000).Zeros(5000);
        EXPECT_EQ(Content(), Bytes(order).Chunk("RIFF", form).Get());
    }
}

TEST_F(CExpRiffTest, CountsThePadByteOnlyInTheEnclosingChunk) {
    riff_.ForceEvenSize();
    ASSERT_TRUE(riff_.OpenRiff(path_));
    riff_.CreateChunk("LIST", "test");
    riff_.CreateChunk("odd ");
    riff_.AddByteArray("abc", 3);
    riff_.CloseChunk();
    riff_.CloseChunk();
    ASSERT_TRUE(riff_.CloseRiff());
    // "odd " keeps its true size of 3, while the list counts the pad byte too: 4 + 8 + 3 + 1 = 16.
    EXPECT_EQ(Content(), Bytes().Raw("LIST").I32(16).Raw("testodd ").I32(3).Text("abc", 4).Get());
}

TEST_F(CExpRiffTest, CutsAndPadsTexts) {
    struct Case {
        void (CExpRiff::*add)(std::string_view, int);
        std::string text;
        int length;
        std::string bytes;
    };
    // `AddValidString` ends with a zero and fills up to an even number of bytes or to the given
    // length; "aé" cut at 2 loses the whole é, which takes two bytes. For `AddPString`, -1 makes
    // the total even including the length byte, 0 adds no padding and 4 gives four bytes of text.
    // The length byte limits a text to 255. The `s` suffix keeps the zeros inside the expected
    // literals.
    for (const auto& [add, text, length, bytes] : std::vector<Case>{
             {&CExpRiff::AddValidString, "abc", 0, "abc\0"s},
             {&CExpRiff::AddValidString, "ab", 0, "ab\0\0"s},
             {&CExpRiff::AddValidString, "abc", 8, "abc\0\0\0\0\0"s},
             {&CExpRiff::AddValidString, "abcdef", 3, "abc\0"s},
             {&CExpRiff::AddValidString, "aé", 2, "a\0"s},
             {&CExpRiff::AddPString, "abc", -1, "\3abc"},
             {&CExpRiff::AddPString, "ab", -1, "\2ab "},
             {&CExpRiff::AddPString, "ab", 0, "\2ab"},
             {&CExpRiff::AddPString, "ab", 4, "\2ab  "},
             {&CExpRiff::AddPString, "abcdef", 4, "\4abcd"},
             {&CExpRiff::AddPString, std::string(300, 'x'), 0, "\xFF" + std::string(255, 'x')},
         }) {
        ASSERT_TRUE(riff_.OpenRiff(path_));
        (riff_.*add)(text, length);
        ASSERT_TRUE(riff_.CloseRiff());
        EXPECT_EQ(Content(), bytes);
    }
}

TEST_F(CExpRiffTest, AFileWithAnUnfinishedChunkReplacesNothing) {
    ASSERT_TRUE(riff_.ReplaceRiff(Holding("old")));
    riff_.CreateChunk("RIFF", "VLPS");
    EXPECT_FALSE(riff_.CloseRiff());
    EXPECT_EQ(Content(), "old");
}

TEST_F(CExpRiffTest, TimeStringHasNoLineEnd) {
    // The expression must match the whole text, so a line end like the one `asctime` appends would
    // fail.
    EXPECT_THAT(CExpRiff::GetTimeString(), testing::MatchesRegex("[A-Za-z ]{8}[ 0-9]{2} [0-9:]{8} [0-9]{4}"));
}

}  // namespace
}  // namespace vorlane::test
