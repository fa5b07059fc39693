// `./run` on a machine without sound, where Vorlane is killed while it records, and other programs have left JACK's
// registry of servers all but full of dead ones; and two of them that share the server.

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/e2e/Musician.h"
#include "util/Text.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;
using Tool = Musician::Tool;

constexpr const char* kRunScript = VORLANE_SOURCE_FOLDER "/run";
constexpr int kDeadServers = 7;  // of the eight that the registry holds
constexpr int kKills = 10;
/// The longest that the script may wait at its end without saying why.
constexpr std::chrono::seconds kSilentWait{2};

std::string ScriptServer() {
    return Format("vorlane-%u", getuid());
}

bool IsServerRunning(const std::string& name) {
    return Run({"jack_wait", "--check"}, {"JACK_DEFAULT_SERVER=" + name}).output.starts_with("running");
}

/// Into `server`, and waits until it answers.
void StartServer(std::optional<Process>& server, const std::string& name) {
    server.emplace(
        std::vector<std::string>{"jackd", "-n", name, "-r", "-S", "-d", "dummy", "-r", "48000", "-p", "2048"},
        std::vector<std::string>{"JACK_NO_AUDIO_RESERVATION=1"});
    EXPECT_TRUE(WaitUntil([&] { return IsServerRunning(name); })) << server->GetOutput();
}

/// The program, among the script's children.
pid_t FindProgram(pid_t script) {
    std::istringstream children(ReadFile(Format("/proc/%d/task/%d/children", script, script)));
    for (pid_t child = 0; children >> child;) {
        if (ReadFile(Format("/proc/%d/comm", child)) == "vorlane\n") return child;
    }
    return 0;
}

class RunScript : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(UsePrivateSharedMemory()) << "this needs the right to mount"; }

    /// Starts the script, and opens the project of the piano; the first start makes that.
    void Start() {
        musician_.Start(kRunScript);
        if (fs::exists(path_)) {
            musician_.OpenProject(path_);
            return;
        }
        const DisplayWindow settings = musician_.NewProject(path_);
        musician_.ChooseMidiOutput(settings, {"End", "Up"});
        musician_.CloseSettings(settings);
    }

    /// Waits until a take is being written.
    bool AwaitTakeUnderWay(fs::file_time_type since) const {
        return WaitUntil([&] {
            std::error_code missing;
            for (const fs::directory_entry& file : fs::directory_iterator(musician_ / "Piano_samples", missing)) {
                std::error_code gone;
                if (file.last_write_time(gone) > since && file.file_size(gone) > 10'000) return true;
            }
            return false;
        });
    }

    std::string Output() { return musician_.Program().GetOutput(); }

    // A folder for each test, as they run side by side.
    Musician musician_{std::string("soak/run-script-") + testing::UnitTest::GetInstance()->current_test_info()->name()};
    const std::string path_ = musician_ / "Piano.vlp";
};

TEST_F(RunScript, StartsAfterEveryKillWhileRecordingThoughDeadServersFillTheRegistry) {
    for (int dead = 1; dead <= kDeadServers; ++dead) {
        std::optional<Process> server;
        StartServer(server, Format("dead-%d", dead));
        server->Stop(SIGKILL);
    }
    ASSERT_FALSE(HasFailure());

    for (int kill = 0; kill < kKills; ++kill) {
        Start();
        ASSERT_FALSE(HasFailure()) << "start " << kill << ":\n" << Output();
        const auto since = fs::file_time_type::clock::now();
        musician_.StartRecording(musician_.Open(Tool::kRecord));
        ASSERT_TRUE(AwaitTakeUnderWay(since)) << Output();
        const pid_t program = FindProgram(musician_.Program().GetId());
        ASSERT_GT(program, 0);
        ::kill(program, SIGKILL);
        const auto killed = std::chrono::steady_clock::now();
        ASSERT_EQ(musician_.Program().Wait(), 128 + SIGKILL) << Output();
        if (std::chrono::steady_clock::now() - killed > kSilentWait) {
            EXPECT_NE(Output().find("Waiting for the silent JACK server to stop"), std::string::npos) << Output();
        }
        musician_.Display().WaitUntilGone(musician_.Main());
    }
    Start();
    musician_.Quit();
    EXPECT_FALSE(IsServerRunning(ScriptServer())) << "the script leaves its server behind";
}

TEST_F(RunScript, UsesItsServerThatRunsAlreadyAndLeavesIt) {
    std::optional<Process> server;
    StartServer(server, ScriptServer());
    Start();
    musician_.Quit();
    EXPECT_NE(Output().find("using the silent JACK server"), std::string::npos) << Output();
    EXPECT_TRUE(server->IsRunning());
}

TEST_F(RunScript, LeavesItsServerToAnotherVorlaneThatUsesItAndTheLastOneStopsIt) {
    Start();
    Musician second{"soak/run-script-second"};
    second.Start(kRunScript);
    musician_.Quit();
    EXPECT_TRUE(IsServerRunning(ScriptServer())) << "the first one stops the server under the second\n" << Output();
    EXPECT_NE(Output().find("keeps running for the other Vorlane"), std::string::npos) << Output();

    second.Quit();
    EXPECT_NE(second.Program().GetOutput().find("using the silent JACK server"), std::string::npos);
    EXPECT_FALSE(IsServerRunning(ScriptServer())) << "the last one leaves the server behind\n"
                                                  << second.Program().GetOutput();
}

TEST_F(RunScript, StopsItsServerThoughAnotherThatUsedItWasKilled) {
    Start();
    {
        Musician second{"soak/run-script-killed"};
        second.Start(kRunScript);
        const pid_t program = FindProgram(second.Program().GetId());
        ASSERT_GT(program, 0);
        second.Program().Stop(SIGKILL);
        ::kill(program, SIGKILL);
        second.Display().WaitUntilGone(second.Main());
    }
    musician_.Quit();
    EXPECT_FALSE(IsServerRunning(ScriptServer())) << "the script leaves its server behind\n" << Output();
}

}  // namespace
}  // namespace vorlane::test
