/*
 * Lets the updater ask a local server for the newest version and checks whether the window hears
 * of it. The updater works in the background: the server has to answer before Join(), and
 * HandleEvents() then delivers the message. The last test replaces the answer with silence.
 */
#include "app/Updater.h"
#include "support/LoopbackServer.h"
#include "support/toolkit/ToolkitTest.h"

namespace vorlane::test {
namespace {

class UpdaterTest : public ToolkitTest {
protected:
    void Check(Updater& updater) {
        const std::string address = "http://" + server.GetAddress() + "/a.ver";
        ASSERT_TRUE(updater.CheckForUpdate(address, "Vorlane 1.0.9.17", window.GetHandle(), 256));
    }

    LoopbackServer server;
};

TEST_F(UpdaterTest, ReportsANewerVersionAndNothingElse) {
    window.Show();
    for (const auto& [answer, newer] : std::vector<std::pair<std::string, bool>>{
             {"Vorlane 1.0.9.18", true},
             {"Vorlane 1.0.10.0", true},
             {"Vorlane 1.1", true},
             {"Vorlane 1.0.9.17", false},
             {"Vorlane 0.9.9.99", false},
             {"2.0.0.0", false},
             {"Vorlane 99999999999999999999.x", false},
             {std::string(63, 'x') + " 2.0.0.0", false},
         }) {
        Updater updater;
        Check(updater);
        EXPECT_THAT(server.Serve(answer), testing::StartsWith("GET /a.ver "));
        updater.Join();
        HandleEvents();
        const SentList expected = newer ? SentList{{256, 1, 0}} : SentList{};
        // exchange() also empties the list for the next answer.
        EXPECT_EQ(std::exchange(window.messages, {}), expected) << answer;
    }
}

TEST_F(UpdaterTest, DoesNotWaitForASilentServerWhenItGoes) {
    Updater updater;
    Check(updater);
    // The connection is accepted and left unanswered, so Kill() has to end a request that is
    // waiting for data.
    server.Accept();
    updater.Kill();
    EXPECT_FALSE(updater.IsRunning());
    EXPECT_EQ(updater.NewVersion(), "");
}

}  // namespace
}  // namespace vorlane::test
