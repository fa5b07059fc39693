/*
 * Drives a recorder through complete takes. Synthetic input is stepped into a fake device block by
 * block, the recorder sends its notes to a fake MIDI port, and the finished sample and project
 * files are read back and compared with the exact frames expected. A take goes through Record, Run
 * and AwaitSaved before ExpectTake checks it. Frame numbers count from the start of the input, and
 * ranges exclude their end. Further cases stop, starve or disturb the recorder and check that the
 * files on disk stay whole.
 */
#include <filesystem>
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "audio/CMagneto.h"
#include "support/AllocationCounter.h"
#include "support/FailingReads.h"
#include "support/Files.h"
#include "support/Signals.h"
#include "support/WaitUntil.h"
#include "support/audio/FakeAudioSystem.h"
#include "support/audio/FakeMidiSystem.h"
#include "support/audio/RecordingRig.h"

namespace vorlane {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Messages = MessageLog::Messages;

constexpr int kRate = 48000;
constexpr int kBlock = 1000;
constexpr int kKey = 60;
const MidiBytes kNoteOn{0x90, kKey, 100};
// A note-on with velocity 0 acts as a note-off in MIDI.
const MidiBytes kNoteOff{0x90, kKey, 0};

/// What the instrument puts out: a hum below the thresholds, and a note. No two frames are alike.
struct Input {
    // The noise makes an error of a single frame visible, and the opposite signs and unequal
    // levels of the sides reveal swapped channels. The hum stays below 0.004, under the usual
    // threshold of 0.01.
    Input(int frames, int noteStart, int noteEnd) : samples(Noise(2 * frames, 0.001)) {
        for (int i = 0; i < frames; ++i) {
            const bool note = i >= noteStart && i < noteEnd;
            samples[2 * i] += note ? 0.4f : 0.003f;
            samples[2 * i + 1] -= note ? 0.2f : 0.003f;
        }
    }
    // Overwrites one frame, noise included, so that Set(frame, 0) is true silence on both sides.
    // Returns the input so that calls can be chained.
    Input& Set(int frame, float left, float right = 0) {
        samples[2 * frame] = left;
        samples[2 * frame + 1] = right;
        return *this;
    }
    // A view of the input's own samples, so the input must outlive it.
    std::span<const float> Frames(int from, int to) const { return {&samples[2 * from], 2u * (to - from)}; }
    int Length() const { return static_cast<int>(samples.size()) / 2; }

    Signal samples;
};

/// A note that is recorded from frame 50497 to frame 61000.
Input ShortNote() {
    // Frame 50500 is the first above the threshold, and the silent frame 50497 just before it
    // becomes the start. The note's last frame is 59999; the block from 60000 to 61000 is the
    // first quiet one and closes the take.
    return Input(70000, 50500, 60000).Set(50497, 0);
}

/// The recorder on a stepped device, with a synthesiser on its MIDI output.
struct Studio : RecordingRig {
    explicit Studio(int blockFrames = kBlock, std::size_t poolBytes = MemoPool::kDefaultSize)
        : RecordingRig(kRate, poolBytes), block(blockFrames) {
        EXPECT_TRUE(midi.Init(ports) && midi.OutDevOpen(0));
        EXPECT_TRUE(Connect(device, FakeAudioSystem::kDeviceName));
    }

    /// Runs the input on from where it was, in whole blocks.
    void RunTo(const Input& input, int frame) {
        // The position is kept between calls. A rest shorter than a block is not played: with
        // blocks of 4096, an input of 100000 frames ends at 98304.
        for (; position + block <= frame; position += block) device->Step(input.Frames(position, position + block));
    }
    void Run(const Input& input) {
        RunTo(input, input.Length());
        // The next run starts at the beginning of its input. After a RunTo without a Run, the
        // position has to be reset by hand.
        position = 0;
    }
    [[nodiscard]] bool Take(const Input& input, int key = kKey) {
        // Drops older messages, so that those read afterwards belong to this take.
        window.Take();
        Record(key);
        Run(input);
        return AwaitSaved();
    }

    /// The key's file holds just these frames of the input, and the project file describes it.
    void ExpectTake(const Input& input, int from, int to, int key = kKey) {
        const AudioSettings& audio = project.settings.audio;
        const std::span<const float> stereo = input.Frames(from, to);
        const Signal samples = audio.channels == 1 ? Channel(stereo, 0) : Signal(stereo.begin(), stereo.end());
        std::vector<std::uint8_t> expected(samples.size() * audio.bits / 8);
        EncodePcm(samples, {audio.bits}, expected);

        MyProject saved;
        // Loads the project afresh from disk, so the checks see what was saved and not what is in
        // memory.
        ASSERT_TRUE(saved.Load(project.GetFullPath()));
        const VlpSamp& sample = saved.CurrentProgram()->GetSample(key, kVelocity);
        EXPECT_EQ(std::tie(sample.bits, sample.channels, sample.rate), std::tie(audio.bits, audio.channels, kRate));
        EXPECT_EQ(sample.size, to - from);
        EXPECT_EQ(sample.GetSampleStart(), settings.preRecordFrames);
        EXPECT_EQ(sample.GetSampleEnd(), to - from - 1);
        EXPECT_EQ(sample.peakLeft, Peak(Channel(stereo, 0)));
        EXPECT_NE(sample.GetChecksum(), 0u);
        // Takes everything up to the end of the file, so surplus bytes after the audio fail the
        // comparison, too.
        const std::string data = ReadFile(SamplePath(key)).substr(sample.dataOffset);
        std::string padded(expected.begin(), expected.end());
        // Odd data is padded to an even length: 19469 mono frames of 24 bits make 58407 bytes and
        // one more.
        padded.resize(padded.size() + padded.size() % 2);  // the pad byte
        EXPECT_TRUE(data == padded) << "The audio differs";
    }

    std::vector<MidiBytes> SentNotes() {
        // Without the flush, notes still on their way would be missed. Taking the notes also
        // clears them, so each call returns those sent since the last one.
        midi.Flush();
        return ports->TakeSent();
    }
    std::string SampleFolder() const { return folder / "Piano_samples"; }
    std::vector<std::string> SampleFiles() const { return ListFiles(SampleFolder()); }

    // Has to stay above the device, which is built from it.
    const int block;
    int position = 0;
    // Refers to the project's own settings, so a change here is a change to the project.
    RecordingSettings& settings = project.settings.recording;
    const std::shared_ptr<FakeAudioSystem> device = std::make_shared<FakeAudioSystem>(block);
    const std::shared_ptr<FakeMidiSystem> ports = std::make_shared<FakeMidiSystem>();
};

TEST(CMagneto, TakesAreFrameExactInEveryFormatAndBlockSize) {
    const struct {
        int block, perBank, channels, bits;
        int end;  // the first quiet block, then 12000 frames rounded up to blocks
    } cases[] = {
        {16, 0, 2, 16, 82016},   {16, 64, 1, 16, 83968},  {100, 0, 2, 24, 82100},
        {1000, 2, 1, 24, 84000}, {4096, 0, 2, 32, 90112}, {8192, 0, 1, 32, 98304},
    };
    // The note begins shortly after frame 65536, where a block or bank of 16, 1024, 4096 or 8192
    // frames starts. The silence at 65531 therefore lies in the block before, and the 1000 frames
    // of pre-record reach back to 64531.
    const Input input = Input(100000, 65541, 70000).Set(65531, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        Studio studio(c.block);
        // A bank counts as one block for the end of the take. With 64 * 16 = 1024 frames, the
        // first quiet bank runs from 70656 to 71680, and 12000 frames round up to 12 banks: 71680
        // + 12288 = 83968.
        studio.bus.CreateRecBuffers(c.perBank, c.block, 2, 32);
        studio.project.settings.audio.channels = c.channels;
        studio.project.settings.audio.bits = c.bits;
        studio.settings.preRecordFrames = 1000;
        studio.settings.postRecordSeconds = 0.25f;

        ASSERT_TRUE(studio.Take(input));
        studio.ExpectTake(input, 64531, c.end);
        EXPECT_EQ(studio.window.Take(),
                  (Messages{{4, 0, 0}, {5, 60, 100}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {5, -1, -1}, {6, 60, 100}}));
        EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn, kNoteOff));
        EXPECT_THAT(studio.SampleFiles(), ElementsAre("Piano100_c3.wav"));
    }
}

TEST(CMagneto, StartsAtAQuietPointBeforeTheTrigger) {
    // The search goes back from the first frame above the threshold. 10 ms are 480 frames, so for
    // a trigger at 50500 frame 50020 still counts and 50019 does not. A level of 1e-5 passes as
    // silence, which is why 50497 beats the true zero at 50490; 1e-4 does not. Peaks in the first
    // 48000 frames precede the note-on and trigger nothing.
    const auto note = [](int start) { return Input(62000, start, 60000); };
    const struct {
        const char* what;
        Input input;
        int start;
    } cases[] = {
        {"the nearest silence", note(50500).Set(50497, 1e-5f).Set(50490, 0), 50497},
        {"else the quietest frame", note(50500).Set(50497, 2e-4f).Set(50300, 1e-4f), 50300},
        {"the later of equals", note(50500).Set(50400, 1e-4f).Set(50300, 0, -1e-4f), 50400},
        {"within 10 ms", note(50500).Set(50020, 1e-4f).Set(50019, 0), 50020},
        {"in the previous block", note(50000).Set(49900, 0), 49900},
        {"either side triggers", note(50500).Set(50200, 0, -0.02f).Set(50199, 0).Set(50499, 0), 50199},
        {"the threshold itself does not", note(50500).Set(50200, 0.01f).Set(50499, 0), 50499},
        {"nor does the pause", note(50500).Set(20000, 0.3f).Set(47999, 0.3f).Set(50499, 0), 50499},
    };
    Studio studio;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(studio.Take(c.input));
        studio.ExpectTake(c.input, c.start, 61000);
    }
}

TEST(CMagneto, ReleasesTheNoteOnTimeAndStopsAtTheKeysLimit) {
    Studio studio;
    studio.settings.noteOffSeconds = 1;
    studio.settings.maxSeconds = 3;
    studio.settings.maxSecondsHigh = 1;
    // The input stays loud to its end, so only the time limit can close the take. The two marked
    // frames check it exactly through the peak: 146498 is the last one recorded, and 146499 would
    // raise the peak to 0.9.
    const Input input = Input(150000, 50500, 150000).Set(50499, 0).Set(146498, 0.8f).Set(146499, 0.9f);
    studio.Record(kKey);

    studio.RunTo(input, 47000);
    EXPECT_THAT(studio.SentNotes(), IsEmpty());
    EXPECT_FALSE(studio.recorder.IsAboveTrigger() || studio.recorder.IsAboveStop());
    studio.RunTo(input, 48000);
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn));
    studio.RunTo(input, 98000);
    EXPECT_THAT(studio.SentNotes(), IsEmpty());
    EXPECT_TRUE(studio.recorder.IsAboveTrigger() && studio.recorder.IsAboveStop());
    EXPECT_EQ(studio.recorder.GetRecordSize(), 98000 - 50499);
    // The second before the release counts from the recorded sound, not from the note-on at 48000:
    // 50500 + 48000 = 98500 lies in this block.
    studio.RunTo(input, 99000);
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOff));

    studio.Run(input);
    ASSERT_TRUE(studio.AwaitSaved());
    // Key 60 is given 2 seconds, halfway between the limits of 3 and 1.
    studio.ExpectTake(input, 50499, 50499 + 2 * kRate);
    EXPECT_THAT(studio.SentNotes(), IsEmpty());
}

TEST(CMagneto, AutomaticThresholdsLieJustAboveTheNoise) {
    Studio studio;
    studio.settings = {.postRecordSeconds = 0, .pauseSeconds = RecordingSettings::kAutoPause};
    studio.Record(kKey);
    studio.device->Step();
    EXPECT_EQ(studio.window.Count(CMagneto::kThresholdsMessage), 1);
    // After a silent block the threshold is a small positive value rather than zero.
    EXPECT_EQ(studio.settings.inThreshold, 1.6e-5f);

    // The window is too busy to look at its messages until the take is over.
    Input input(112000, 100500, 110000);
    // The noise peak of 0.05, on the right and negative, yields a threshold of 0.055. The two
    // peaks of 0.054 must therefore neither trigger the take nor keep it open past 111000.
    input.Set(30000, 0, -0.05f).Set(98000, 0.054f).Set(100499, 0).Set(110500, 0.054f);
    studio.RunTo(input, 94000);
    EXPECT_THAT(studio.SentNotes(), IsEmpty());
    // The silent step above counts, too: 1000 + 95000 frames are two seconds at 48000 Hz.
    studio.RunTo(input, 95000);
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn));
    studio.Run(input);

    ASSERT_TRUE(studio.AwaitSaved());
    studio.ExpectTake(input, 100499, 111000);
    EXPECT_FLOAT_EQ(studio.settings.inThreshold, 0.055f);
    EXPECT_FLOAT_EQ(studio.settings.outThreshold, 0.055f);
}

TEST(CMagneto, AnAutomaticPauseLastsTenQuietBlocksAndASecond) {
    Studio studio;
    studio.settings.pauseSeconds = RecordingSettings::kAutoPause;
    // The peak at 15000 comes after five quiet blocks and starts the count anew. Ten quiet blocks
    // from 16000 end at 26000, and one more second leads to the note-on at 74000.
    const Input input = Input(200000, 80000, 81000).Set(9999, 0.5f).Set(15000, 0.5f);
    studio.Record(kKey);

    studio.RunTo(input, 16000 + 10 * kBlock + kRate - kBlock);
    EXPECT_THAT(studio.SentNotes(), IsEmpty());
    studio.RunTo(input, 16000 + 10 * kBlock + kRate);
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn));
    studio.Run(input);
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOff)) << "the silence after the take starts no other";
}

TEST(CMagneto, ATakeFollowsSettingsThatChangeUnderIt) {
    Studio studio;
    const Input input = ShortNote();
    studio.Record(kKey);
    studio.RunTo(input, 55000);
    // The note's level of 0.4 is now below the threshold, so the next block, 55000 to 56000, is
    // the first quiet one and ends the take.
    studio.settings.outThreshold = 0.5f;
    studio.recorder.ApplySettings();
    studio.Run(input);

    ASSERT_TRUE(studio.AwaitSaved());
    studio.ExpectTake(input, 50497, 56000);
}

TEST(CMagneto, TheCompressorComesBeforeTheThresholds) {
    Studio studio;
    // A gain of 20 dB is a factor of 10. Without it the note's 0.4 would stay below the threshold
    // of 0.5 and nothing would be recorded.
    studio.project.settings.compressor = {.on = true, .thresholdDb = 0, .gainDb = 20};
    studio.settings.inThreshold = studio.settings.outThreshold = 0.5f;
    Input input = ShortNote();
    ASSERT_TRUE(studio.Take(input));

    // Repeats the gain and the clipping on the input, since the file holds the processed sound.
    for (float& sample : input.samples) sample = std::clamp(sample * 10, -1.0f, 1.0f);
    studio.ExpectTake(input, 50497, 61000);
}

TEST(CMagneto, ARehearsalWritesNothing) {
    Studio studio;
    // Removed first, so that an unwanted save of the project would show up as a file below.
    std::filesystem::remove(studio.project.GetFullPath());
    studio.recorder.PlayRecord(kKey, 100, nullptr, {});
    studio.Run(ShortNote());

    EXPECT_EQ(studio.window.Take(),
              (Messages{{4, 0, 0}, {5, 60, 100}, {4, 1, 0}, {4, 3, 0}, {5, -1, -1}, {6, 60, 100}}));
    EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn, kNoteOff));
    EXPECT_THAT(ListFiles(studio.folder.GetPath()), IsEmpty());
}

TEST(CMagneto, AStopAtAnyMomentLeavesTheGoodTakeAsItWas) {
    Studio studio;
    const Input good = ShortNote();
    ASSERT_TRUE(studio.Take(good));
    const Input retake(70000, 50000, 60000);

    // The moments fall before the note-on at 48000, between it and the sound at 50000, and into
    // the recording itself.
    for (const int moment : {0, 10000, 49000, 51000, 60000}) {
        SCOPED_TRACE(moment);
        studio.window.Take();
        studio.SentNotes();
        studio.Record(kKey);
        studio.RunTo(retake, moment);
        // While the retake runs, the key's file and the project must still describe the old take,
        // so the new one may replace them only once it is complete.
        studio.ExpectTake(good, 50497, 61000);  // what a crash would leave
        studio.recorder.Stop();
        // Goes on after the stop to show that the rest of the note starts nothing.
        studio.Run(retake);

        studio.ExpectTake(good, 50497, 61000);
        EXPECT_EQ(studio.Sample(kKey).size, 61000 - 50497);
        EXPECT_THAT(studio.SampleFiles(), ElementsAre("Piano100_c3.wav"));
        // A stop before the note-on sends no notes; a later one must release the key as well.
        EXPECT_EQ(studio.SentNotes(), (moment < kRate ? std::vector<MidiBytes>{} : std::vector{kNoteOn, kNoteOff}));
        EXPECT_EQ(studio.window.Take().back(), (MessageLog::Message{4, 3, 0}));
    }
}

TEST(CMagneto, AStopKeepsACompleteTakeButDoesNotGoOn) {
    Studio studio;
    const Input input = ShortNote();
    studio.Record(kKey);
    studio.RunTo(input, 61000);
    studio.recorder.Stop();
    // Nothing waits for the save here: Stop itself has to finish a complete take before it
    // returns.
    studio.ExpectTake(input, 50497, 61000);

    studio.Record(72);
    // The saved message of the stopped take must not turn up under the next one.
    EXPECT_EQ(studio.window.Count(CMagneto::kSavedMessage), 0);
}

TEST(CMagneto, NeitherSavingNorStoppingNeedsTheAudioThread) {
    for (const int lastFrame : {55000, 61000}) {
        Studio studio;
        studio.Record(kKey);
        studio.RunTo(ShortNote(), lastFrame);
        // No block arrives from here on, so the save, the note-off and the clean-up cannot rely on
        // another callback.
        studio.device->Die();
        const bool complete = lastFrame == 61000;
        // The wait is skipped for the incomplete take, for which no save would come.
        EXPECT_TRUE(!complete || studio.AwaitSaved());
        studio.recorder.Stop();

        EXPECT_THAT(studio.SentNotes(), ElementsAre(kNoteOn, kNoteOff));
        EXPECT_EQ(studio.Sample(kKey).IsRecorded(), complete);
        EXPECT_EQ(studio.SampleFiles().size(), complete ? 1u : 0u);
    }
}

TEST(CMagneto, ATakeThatCannotBeWrittenIsReportedAndStaysUnrecorded) {
    enum Trouble { kNoFolder, kFullDisk, kFullDiskAtTheEnd, kOverrun };
    for (const Trouble trouble : {kNoFolder, kFullDisk, kFullDiskAtTheEnd, kOverrun}) {
        SCOPED_TRACE(trouble);
        // 7000 bytes are less than one block of 1000 stereo float frames, which takes 8000.
        Studio studio(kBlock, trouble == kOverrun ? 7000 : MemoPool::kDefaultSize);
        std::optional<FileSizeLimit> limit;
        if (trouble == kNoFolder) std::filesystem::remove(studio.SampleFolder());
        if (trouble == kFullDisk) limit.emplace(10000);
        // One byte too few: 88 bytes come before the audio, and 10503 frames of 4 bytes make
        // 42012, together 42100.
        if (trouble == kFullDiskAtTheEnd) limit.emplace(88 + 4 * (61000 - 50497) - 1);

        studio.Record(kKey);
        // Most of the troubles must be reported before the take is over; the last missing byte
        // shows only at its end.
        studio.RunTo(ShortNote(), trouble == kFullDiskAtTheEnd ? 61000 : 58000);
        const bool saved = studio.AwaitSaved();
        // Lifted before the checks, as the next take has to be written in full.
        limit.reset();

        EXPECT_FALSE(saved);
        const Messages messages = studio.window.Take();
        EXPECT_EQ(Messages(messages.end() - 3, messages.end()), (Messages{{4, 3, 0}, {5, -1, -1}, {21, 60, 100}}));
        EXPECT_THAT(studio.recorder.GetError(), HasSubstr(studio.SamplePath(kKey)));
        EXPECT_FALSE(studio.Sample(kKey).IsRecorded());
        // Without a folder the take fails before its note-on. In the other cases the key is
        // already down and has to be released.
        EXPECT_EQ(studio.SentNotes().size(), trouble == kNoFolder ? 0u : 2u) << "no note is left hanging";

        std::filesystem::create_directory(studio.SampleFolder());
        EXPECT_THAT(studio.SampleFiles(), IsEmpty());
        ASSERT_TRUE(studio.pool.SetSize(MemoPool::kDefaultSize));
        // The run above stopped partway, so its position would carry over into the next take.
        studio.position = 0;
        EXPECT_TRUE(studio.Take(ShortNote())) << "the next take works";
    }
}

TEST(CMagneto, ARetakeThatCannotBeReadBackLeavesTheGoodTake) {
    Studio studio;
    const Input good = ShortNote();
    ASSERT_TRUE(studio.Take(good));

    // The retake can be written but not read back, so it must not replace the good file.
    std::optional<FailingReads> unreadable(studio.SampleFolder());
    EXPECT_FALSE(studio.Take(Input(70000, 50000, 60000)));
    // ExpectTake reads from the same folder and needs it readable again.
    unreadable.reset();

    EXPECT_THAT(studio.recorder.GetError(), HasSubstr(studio.SamplePath(kKey)));
    studio.ExpectTake(good, 50497, 61000);
    EXPECT_EQ(studio.Sample(kKey).size, 61000 - 50497);
    EXPECT_THAT(studio.SampleFiles(), ElementsAre("Piano100_c3.wav"));
}

TEST(CMagneto, AProjectThatCannotBeSavedIsReportedAndKeepsTheTake) {
    Studio studio;
    const std::string path = studio.project.GetFullPath();
    std::filesystem::remove(path);
    // Puts a folder with a file in it where the project file belongs, so that saving fails
    // although the sample itself can be written.
    WriteFile(path + "/in the way", "");

    EXPECT_FALSE(studio.Take(ShortNote()));
    EXPECT_THAT(studio.recorder.GetError(), HasSubstr(path));

    std::filesystem::remove_all(path);
    // The take has stayed in the project and its file on disk, so one successful save is enough to
    // make both match.
    ASSERT_TRUE(studio.project.Save());
    studio.ExpectTake(ShortNote(), 50497, 61000);
}

TEST(CMagneto, TheAudioCallbackDoesNotAllocate) {
    Studio studio(250);
    studio.project.settings.compressor.on = true;
    studio.settings = {.preRecordFrames = 500, .postRecordSeconds = 0.1f};
    // Banks, monitor, peaks and compressor are switched on together, so that the callback takes
    // all of these paths in one run.
    ASSERT_TRUE(studio.bus.CreateRecBuffers(5, 250, 2, 32) && studio.bus.SetMonitorBuffer(3, 8192, 2, 32));
    studio.bus.SetMonitor(true);
    studio.bus.EnablePlay(true);
    studio.bus.SetPeak(studio.window.GetWindow(), AudioBus::kPeakMessage, 0.2f);
    const Input input = ShortNote();
    studio.Record(kKey);

    // Starts after the input is built and Record has returned, since both may allocate.
    const AllocationCounter allocations;
    studio.Run(input);
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_TRUE(studio.AwaitSaved());
}

TEST(CMagneto, TheWindowMayDoAnythingWhileTheAudioThreadRuns) {
    Studio studio;
    const Input input = ShortNote();
    // Declared after the studio and the input, so it is stopped and joined before they go. Only
    // this thread touches the position in the input.
    std::jthread audio([&](const std::stop_token& stop) {
        while (!stop.stop_requested()) studio.Run(input);
    });

    std::mt19937 random(1);
    for (int round = 0; round < 40; ++round) {
        const int key = 48 + 12 * (round % 3);
        studio.window.Take();
        studio.settings.inThreshold = round % 4 == 0 ? RecordingSettings::kAutoThreshold : 0.01f;
        studio.Record(key);
        // Waits for less than 3 ms, so the changes below meet the take at varying points. The
        // fixed seed repeats the same waits in each run.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        studio.window.Deliver();
        studio.recorder.GetCompressor().SetAttack(0.1f);
        studio.project.settings.compressor.on = round % 2 == 0;
        studio.settings.inThreshold = studio.settings.outThreshold = 0.01f;
        studio.recorder.ApplySettings();
        // Five of the 40 rounds let the take finish; the others stop it wherever it is.
        if (round % 8 == 7) {
            ASSERT_TRUE(studio.AwaitSaved()) << studio.recorder.GetError();
        }
        // The files are inspected after the stop, when the recorder no longer changes them.
        studio.recorder.Stop();

        // Whatever the project lists is whole, and there is nothing else.
        const std::vector<VlpSamp*> samples = studio.project.CurrentProgram()->RecordedSamples();
        ASSERT_EQ(studio.SampleFiles().size(), samples.size());
        for (const VlpSamp* sample : samples) {
            // The offset of the frame after the last one is the length that a complete file must
            // have.
            ASSERT_EQ(std::ssize(ReadFile(studio.SamplePath(sample->GetKey()))), sample->FrameOffset(sample->size));
        }
    }
}

}  // namespace
}  // namespace vorlane
