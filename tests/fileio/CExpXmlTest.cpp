/*
 * Tests the two XML writers: the exact layout of `CExpXml`, and whether `CXmlMaker` gives a
 * well-formed document for arbitrary bytes, with xmllint as an independent judge.
 */
#include "FileFixture.h"
#include "fileio/CExpXml.h"
#include "fileio/CXmlMaker.h"
#include "support/Process.h"

namespace vorlane::test {
namespace {

using CExpXmlTest = FileFixture;

TEST_F(CExpXmlTest, PutsEachNestedElementOnItsOwnLine) {
    CExpXml xml;
    ASSERT_TRUE(xml.OpenXml(path_));
    xml.CreateHeader();
    {
        const auto root = xml.Tag("a");
        xml.AddAttribute("x", 1);
        xml.CreateTag("b");
        xml.AddAttribute("y", "<\"&'>");
        xml.AddAttribute("z", 0.5f);
        // "b" has no content and closes itself with " />". It has to be closed before "c" is
        // opened, or "c" would become its child; "c" and "a" close at the end of the scope, in
        // that order.
        xml.CloseTag("b");
        const auto child = xml.Tag("c");
        xml.AddTagBol("d", true);
        xml.AddContent("1<2");
    }
    ASSERT_TRUE(xml.CloseXml());
    EXPECT_EQ(Content(), R"(<?xml version="1.0" standalone="no"?>
<a x="1">
<b y="&lt;&quot;&amp;'&gt;" z="0.500000" />
<c>
<d>True</d>1&lt;2
</c>
</a>)");
}

TEST_F(CExpXmlTest, AnyNameGivesAWellFormedDocument) {
    CXmlMaker xml;
    ASSERT_TRUE(xml.OpenFile(path_));
    xml.CreateTag("a");
    xml.AddAttribute("old", "caf\x8E");
    // The lone byte 0x8E above is not valid UTF-8 and comes out as é, its Mac Roman meaning. The
    // noise has a fixed seed, so a failure can be repeated.
    xml.AddAttribute("noise", RandomBytes(2000));
    // XML allows neither a literal "]]>" in text nor the character U+FFFF, which the last three
    // bytes encode.
    xml.AddContent("]]>\xEF\xBF\xBF");
    xml.CloseTag("a");
    ASSERT_TRUE(xml.CloseFile());
    EXPECT_THAT(Content(), testing::HasSubstr("?>\n<a old = \"café\" "));
    const RunResult lint = test::Run({"xmllint", "--noout", path_});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

}  // namespace
}  // namespace vorlane::test
