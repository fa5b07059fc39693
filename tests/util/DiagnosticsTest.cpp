#include <gmock/gmock.h>

#include "platform/Folders.h"
#include "support/Files.h"
#include "util/Chrono.h"
#include "util/KvsLog.h"
#include "util/ZekLog.h"

namespace vorlane {
namespace {

using testing::MatchesRegex;

std::string ReadLog(const std::string& name) {
    return test::ReadFile(platform::DesktopFolder() + "/" + name);
}

TEST(ZekLog, WritesOnlyOnceCreatedWithEachObjectsIndent) {
    ZekLog outer;
    ZekLog inner;
    inner.LogIndent(2);
    outer.LogPrint("lost");
    ZekLog::LogCreate("app.log", "Header", /*closeNow=*/true);
    outer.LogPrint("%d%%", 50);
    inner.LogPrint("%s", "%d");
    EXPECT_THAT(ReadLog("app.log"), MatchesRegex("\\*{29}\nHeader\n[^\n]{24}\n\\*{29}\n\n50%\n  %d\n"));
}

TEST(KvsLog, AppendsAndDumps) {
    const KvsLog log;
    ASSERT_TRUE(log.LogCreate("export.log", "", /*append=*/false));
    EXPECT_EQ(log.LogIndent(1), 1);
    EXPECT_EQ(log.LogIndent(200), 1);
    log.LogPrint("first");
    ASSERT_TRUE(log.LogCreate("export.log", "Again", /*append=*/true));
    log.LogDump(std::as_bytes(std::span(std::string_view("ABCDEFGHIJKLMNO\n\xFFz"))));

    const std::string text = ReadLog("export.log");
    EXPECT_THAT(text, testing::HasSubstr("\r\n\r\n first\r\n*****************************\r\nAgain\r\n"));
    EXPECT_THAT(text, testing::EndsWith("41:42:43:44:45:46:47:48:49:4A:4B:4C:4D:4E:4F:0A ABCDEFGHIJKLMNO.\r\n"
                                        "FF:7A:                                          .z              \r\n\r\n"));
}

TEST(Chrono, IsShownOnceWhenFull) {
    std::vector<int> shownAt;
    Chrono::SetViewer([&](const Chrono& full) { shownAt.push_back(full.ChronoSize()); });
    Chrono chrono;
    chrono.ChronoSet(2);
    for (const int value : {-5, -2, 9}) {
        chrono.ChronoStart();
        chrono.ChronoStop(value);
    }
    Chrono::SetViewer({});
    EXPECT_THAT(shownAt, testing::ElementsAre(2));
    EXPECT_EQ(chrono.GetData(1), -2);
    EXPECT_EQ(chrono.GetMaxData(), 0);
}

}  // namespace
}  // namespace vorlane
