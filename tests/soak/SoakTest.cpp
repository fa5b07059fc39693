// What a night of unattended recording may meet. The source is a steady tone, in which any lost frame shows.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "app/MappingRules.h"
#include "audio/AudioDevCore.h"
#include "support/Files.h"
#include "support/WaitUntil.h"
#include "support/audio/JackServer.h"
#include "support/e2e/Musician.h"

namespace vorlane::test {
namespace {

namespace fs = std::filesystem;
using Tool = Musician::Tool;

constexpr std::size_t kTonePeriod = 200 * 2;  // 200 stereo frames
constexpr int kSoundFontTab = 84;
constexpr int kAlertWidth = 460;
constexpr const char* kOwnMidiSource = "JACK: zel.midi.in";
constexpr const char* kOwnMidiPort = "zel.midi:zel.midi.in";

class Soak : public testing::Test {
protected:
    ~Soak() override { umount2(disk_.c_str(), MNT_DETACH); }

    void SetUp() override {
        ASSERT_TRUE(jack_.IsRunning()) << jack_.GetOutput();
        StartTone();
        fs::create_directory(disk_);
    }

    void StartTone() {
        tone_.emplace(std::vector<std::string>{"jack_simple_client", "tone"});
        ASSERT_TRUE(jack_.AwaitPort("tone:output2"));
    }

    /// Writes a project of one-second takes, and opens it.
    void Begin(int keys, int velocities = 1, const std::string& midiInput = {}) {
        MyProject project;
        project.Create(path_);
        project.SetKeyRange(36, 36 + keys - 1);
        SelectNotes(project, kAllNotesPattern, 0);
        SelectVelocities(project, velocities, 0);
        project.settings.audio = {.driver = std::string(AudioDevCore::kName),
                                  .inputDevice = "JACK: tone",
                                  .outputDevice = JackServer::kDeviceName,
                                  .sampleRate = jack_.GetRate()};
        project.settings.midi.input = midiInput;
        project.settings.recording = {
            .inThreshold = 0.01f, .outThreshold = 0.01f, .maxSeconds = 1, .maxSecondsHigh = 1};
        ASSERT_TRUE(project.Save()) << project.GetError();
        Reopen();
    }

    void Reopen() {
        musician_.Start();
        musician_.OpenProject(path_);
    }

    int Takes() const { return Musician::CountTakes(path_); }
    bool AwaitTakes(int count) {
        return WaitUntil([&] { return Takes() >= count; });
    }

    DisplayWindow Record() {
        const DisplayWindow recorder = musician_.Open(Tool::kRecord);
        musician_.StartRecording(recorder);
        return recorder;
    }

    /// Records in a project whose MIDI input is our own JACK port. Its ports are found, so Record opens the
    /// recording window and not the settings, which would ask for them.
    void RecordWithOwnMidiPorts() {
        const DisplayWindow recorder = musician_.Open(Tool::kRecord);
        const std::string ports = test::Run({"jack_lsp"}).output;
        EXPECT_TRUE(display_.Xdotool({"getwindowname", recorder.id}).starts_with("Recording"))
            << "no MIDI ports: the settings opened\n"
            << musician_.Program().GetOutput();
        EXPECT_NE(ports.find(std::string(kOwnMidiPort) + "\n"), std::string::npos) << ports;
        musician_.StartRecording(recorder);
    }

    /// Waits until this much of a take has reached the disk.
    void AwaitTakeUnderWay() {
        EXPECT_TRUE(WaitUntil([this] {
            return std::ranges::any_of(fs::directory_iterator(disk_ + "/Tone_samples"), [](const auto& file) {
                std::error_code gone;
                const std::uintmax_t bytes = file.file_size(gone);
                return bytes > 10'000 && bytes < 100'000;
            });
        }));
    }

    void DismissAlert(const std::string& name, const DisplayWindow& parent) {
        const DisplayWindow alert = display_.WaitForWindowAbove(parent);
        ASSERT_EQ(alert.width, kAlertWidth) << name;
        musician_.Screenshot(name, alert);
        display_.Click(alert, alert.width - 55, alert.height - 20);
        display_.WaitUntilGone(alert);
    }

    /// Every take that the project names is a second of the tone, without a gap.
    void ExpectWholeTakes() {
        const auto project = Musician::ReadProject(path_);
        ASSERT_TRUE(project);
        VlpProg& program = *project->GetProgram(0);
        for (const VlpSamp* sample : program.RecordedSamples()) {
            const std::string name = program.SampleName(sample->GetKey(), sample->GetVelocity());
            const Signal take = Musician::ReadTake(disk_ + "/Tone_samples/" + name + ".wav");
            ASSERT_EQ(std::ssize(take), 2 * jack_.GetRate()) << name;
            EXPECT_EQ(sample->GetSize(), jack_.GetRate()) << name;
            EXPECT_GT(Peak(take), 0.1) << name;
            EXPECT_TRUE(std::equal(take.begin() + kTonePeriod, take.end(), take.begin())) << name << " has a gap";
        }
    }

    void Finish(const DisplayWindow& recorder, int takes) {
        ASSERT_TRUE(AwaitTakes(takes)) << musician_.Program().GetOutput();
        display_.WaitUntilGone(recorder);
        ExpectWholeTakes();
    }

    static std::string TestName() {
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::ranges::replace(name, '/', '-');
        return name;
    }

    JackServer jack_;
    std::optional<Process> tone_;
    Musician musician_{"soak/" + TestName()};
    const VirtualDisplay& display_ = musician_.Display();
    const std::string disk_ = musician_ / "Vorlane_folder";  ///< Of the project and of its exports.
    const std::string path_ = disk_ + "/Tone.vlp";
};

/// Five runs of ten kills each, each start right after a kill while the server still removes the killed program.
/// The parameter seeds the moments.
class Kills : public Soak, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Soak, Kills, testing::Range(1, 6));

TEST_P(Kills, NoTakeIsLostAndTheRunResumes) {
    std::mt19937 random(GetParam());
    std::uniform_int_distribution milliseconds(0, 4000);
    Begin(60, 1, kOwnMidiSource);
    for (int kill = 0; kill < 10; ++kill) {
        RecordWithOwnMidiPorts();
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
        const int listed = Takes();  // A take is saved before it is listed.
        ASSERT_EQ(musician_.Program().Stop(SIGKILL), 128 + SIGKILL) << musician_.Program().GetOutput();
        ASSERT_GE(Takes(), listed);
        ExpectWholeTakes();
        display_.WaitUntilGone(musician_.Main());
        Reopen();
        ASSERT_FALSE(HasFailure()) << "kill " << kill;
    }
    const int before = Takes();
    RecordWithOwnMidiPorts();
    EXPECT_TRUE(AwaitTakes(before + 1));
    ExpectWholeTakes();
}

TEST_F(Soak, AFullDiskIsReportedByATakeASaveAndAnExport) {
    ASSERT_EQ(mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=4m"), 0) << "this needs the right to mount";
    const std::string ballast = disk_ + "/ballast";
    const auto fill = [&](std::uintmax_t leaving) {
        std::ofstream(ballast) << std::string(fs::space(disk_).available - leaving, 'x');
    };
    Begin(3);
    fill(300'000);  // a take and a half
    const DisplayWindow recorder = Record();
    DismissAlert("take", recorder);
    EXPECT_EQ(Takes(), 1);
    EXPECT_EQ(ListFiles(disk_ + "/Tone_samples").size(), 1);
    fs::remove(ballast);
    musician_.StartRecording(recorder);
    Finish(recorder, 3);

    const DisplayWindow exporter = musician_.Open(Tool::kConvert);
    fill(300'000);
    const std::vector<std::string> files = ListFiles(disk_);
    display_.Click(exporter, 545, 380);
    DismissAlert("export", exporter);
    EXPECT_EQ(ListFiles(disk_), files);

    // Closing the window saves the project.
    fs::remove(ballast);
    fill(0);
    const std::string saved = ReadFile(path_);
    musician_.Close(exporter);
    DismissAlert("save", musician_.Main());
    EXPECT_TRUE(ReadFile(path_) == saved);

    fs::remove(ballast);
    musician_.Convert(musician_.Open(Tool::kConvert), kSoundFontTab);
    EXPECT_TRUE(fs::exists(disk_ + "/Tone.sf2"));
    musician_.Quit();
    ExpectWholeTakes();
}

TEST_F(Soak, ALostServerIsReportedAndTheRunResumesOnTheNext) {
    Begin(4);
    const DisplayWindow recorder = musician_.Open(Tool::kRecord);
    for (const int signal : {SIGTERM, SIGKILL}) {
        const int takes = Takes() + 1;
        musician_.StartRecording(recorder);
        ASSERT_TRUE(AwaitTakes(takes));
        AwaitTakeUnderWay();
        jack_.Stop(signal);
        DismissAlert("signal-" + std::to_string(signal), recorder);
        ExpectWholeTakes();
        tone_->Stop(SIGKILL);
        ASSERT_TRUE(jack_.Restart());
        StartTone();
    }
    musician_.StartRecording(recorder);
    Finish(recorder, 4);
    musician_.Quit();
}

TEST_F(Soak, ADeletedSampleFailsTheExportAndIsRecordedAgain) {
    Begin(2);
    Finish(Record(), 2);
    fs::remove(disk_ + "/Tone_samples/" + ListFiles(disk_ + "/Tone_samples").front());

    for (const int x : {200, 800}) display_.Click(musician_.Main(), x, 200);  // both zones of the key map
    const DisplayWindow exporter = musician_.Open(Tool::kConvert);
    display_.Click(exporter, 545, 380);
    DismissAlert("export", exporter);
    musician_.Close(exporter);
    EXPECT_FALSE(fs::exists(disk_ + "/Tone.sf2"));
    musician_.Quit();

    Reopen();
    display_.WaitUntilGone(Record());
    EXPECT_EQ(Takes(), 2);
    ExpectWholeTakes();
    musician_.Quit();
}

TEST_F(Soak, ALongRunDropsNoFrameAndDoesNotGrow) {
    constexpr int kTakes = 240;
    constexpr int kWarmUpTakes = 20;
    const auto megabytes = [this](const std::string& field) {
        const std::string status = ReadFile("/proc/" + std::to_string(musician_.Program().GetId()) + "/status");
        return std::stod(status.substr(status.find(field) + field.size())) / 1024;
    };
    Begin(kTakes / 4, 4);
    const DisplayWindow recorder = Record();
    double warm = 0;
    for (int take = 1; take <= kTakes; ++take) {
        ASSERT_TRUE(AwaitTakes(take)) << "take " << take;
        if (take == kWarmUpTakes) warm = megabytes("VmRSS:");
    }
    Finish(recorder, kTakes);
    const double peak = megabytes("VmHWM:");
    std::cout << "Memory: " << warm << " MB after " << kWarmUpTakes << " takes, " << peak << " MB at most\n";
    EXPECT_LT(peak, 200);
    EXPECT_LT(peak - warm, 5);
    musician_.Quit();
}

}  // namespace
}  // namespace vorlane::test
