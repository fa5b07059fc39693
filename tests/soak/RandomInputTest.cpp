#include <chrono>
#include <cstdlib>
#include <iostream>
#include <list>
#include <thread>

#include <gmock/gmock.h>
#include <sys/statvfs.h>

#include "audio/AudioDevCore.h"
#include "soak/RandomUser.h"
#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/project/TestProject.h"

namespace vorlane::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kMainTitle = "Vorlane ";
constexpr int kRate = 48000;
/// Random input wears a project down until it can be neither looped nor exported.
constexpr auto kTimePerProject = 20s;
constexpr auto kTimePerGesture = 15ms;

int GetSetting(const char* name, int otherwise) {
    const char* const value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

bool IsReadOnly(const char* path) {
    struct statvfs volume {};
    return statvfs(path, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0;
}

/// One that is not complete has a program with gaps for the recorder, and is in another format.
void Fill(TestProject& project, bool complete) {
    ProjectSettings& settings = project.settings;
    settings.audio = {.driver = AudioDevCore::kName,
                      .inputDevice = JackServer::kDeviceName,
                      .outputDevice = JackServer::kDeviceName,
                      .sampleRate = kRate,
                      .bits = complete ? 16 : 24,
                      .channels = complete ? 2 : 1};
    settings.midi = {.input = "JACK: keyboard:out", .plugin = "MDA Piano"};
    settings.recording = {
        .inThreshold = 0.001f, .postRecordSeconds = 0.1f, .maxSeconds = 1, .maxSecondsHigh = 1, .allPrograms = true};

    project.Map({48, 60, 67, 72}, {63, 127});
    const auto note = [](int key, int velocity) { return Note(KeyFrequency(key), kRate, velocity * kRate / 64); };
    project.RecordAll(project.Program(), note);
    project.RecordAll(*project.CreateProgram("Second"), note);
    if (!complete) project.Record(*project.CreateProgram("Gaps"), 60, 127, note(60, 127));
    project.SelectProgram(0);
    ASSERT_TRUE(project.Save()) << project.GetError();
}

class RandomInputTest : public testing::Test {
protected:
    /// From the program's start until it has quit, by chance or because the time is up.
    void UseProgram(const std::string& project, bool gentle, Clock::time_point end) {
        // Without a search path, Help finds no viewer.
        std::vector<std::string> environment = display.GetEnvironment();
        environment.insert(environment.end(), {"PATH=/nowhere", "ASAN_OPTIONS=handle_abort=1"});
        Process program({VORLANE_PROGRAM}, environment);
        const TitledWindow main{display.WaitForWindow(kMainTitle), kMainTitle};
        user.Begin(main, project, gentle);

        bool hangs = false;
        while (program.IsRunning() && !hangs) {
            Clock::now() < end ? user.Act() : user.Leave();
            console.Ping(main);
            std::this_thread::sleep_for(kTimePerGesture);
            hangs = !WaitUntil([&] { return console.TakeAnswer() || !program.IsRunning(); }) || user.IsTrapped();
        }
        const int exitCode = program.Stop(SIGABRT);  // which makes a sanitizer say where it hangs
        ASSERT_TRUE(!hangs && exitCode == 0) << (hangs ? "It hangs" : "It has failed") << " after\n"
                                             << user.GetHistory() << program.GetOutput();
    }

    JackServer jack{kRate, 1024};
    VirtualDisplay display;
    Console console{display};
    RandomUser user{display, console, static_cast<unsigned>(GetSetting("SEED", 1))};
};

TEST_F(RandomInputTest, NeitherCrashesNorHangs) {
    ASSERT_TRUE(IsReadOnly("/") && IsReadOnly(VORLANE_PROGRAM))
        << "A file dialog can delete whatever it can reach: run this with `scripts/soak random`.";

    // Three notes, over and over: the length of the phrase, then each note's start, key and length.
    const Process keyboard(
        {"jack_midiseq", "keyboard", "24000", "0", "60", "9000", "6000", "50", "15000", "12000", "72", "3000"});
    ASSERT_TRUE(jack.AwaitPort("keyboard:out"));

    std::list<TestProject> projects;  // they stay, as the recent ones
    const auto end = Clock::now() + std::chrono::seconds(GetSetting("DURATION", 600));
    while (Clock::now() < end && !HasFailure()) {
        TestProject& project = projects.emplace_back("Piano");
        Fill(project, projects.size() % 3 == 0);
        UseProgram(project.GetFullPath(), projects.size() % 2 == 1, std::min(end, Clock::now() + kTimePerProject));
    }

    std::cout << projects.size() << " starts; gestures by window:\n" << user.GetTally();
    if (!HasFailure()) {
        EXPECT_THAT(user.GetUnvisited(), testing::IsEmpty());
    }
}

}  // namespace
}  // namespace vorlane::test
