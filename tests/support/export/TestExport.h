#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "audio/MemoPool.h"
#include "export/ExportFormat.h"
#include "model/CMyBank.h"
#include "support/project/TestProject.h"

namespace vorlane::test {

/// What every format says of a zone, in its own way. The loop's last frame is included; 0..0 is no loop.
struct ZoneFacts {
    KvsRange keys;
    KvsRange velocities;
    int rootKey = 0;
    int frames = 0;
    int loopStart = 0;
    int loopEnd = 0;

    bool operator==(const ZoneFacts&) const = default;
};

std::ostream& operator<<(std::ostream& stream, const ZoneFacts& zone);

/// A project called "Piano" and what the export window does with it. The levels start out leaving the audio alone.
///
///     TestExport project;
///     const std::vector<ZoneFacts> zones = project.RecordZones(project.Program());
///     ASSERT_TRUE(project.Export(ExportFormat::kSoundFont));
///     const std::string file = ReadFile(project.Out("Piano.sf2"));
class TestExport : public TestProject {
public:
    explicit TestExport(const std::string& name = "Piano");

    /// Records every mapped cell (without a mapping: keys 48 and 60 at velocities 63 and 127) as a tone. No two
    /// samples of the project are of one length, and every second one has a loop. The result is in zone order.
    std::vector<ZoneFacts> RecordZones(VlpProg& program);
    /// Makes all programs the instrument "Switched", with key switches from `lowKey` or split over a controller.
    void SwitchByKey(int lowKey);
    void SwitchByController(int controller);

    /// Fills `bank` with the instrument, if there is one, or else with all programs.
    void FillBank();
    /// Writes `bank` as it is. A failure carries the writer's reason as its message.
    testing::AssertionResult Convert(KvsExport& writer);
    testing::AssertionResult Convert(ExportFormat format) { return Convert(*MakeExporter(format)); }
    /// FillBank, then Convert.
    testing::AssertionResult Export(KvsExport& writer);
    testing::AssertionResult Export(ExportFormat format) { return Export(*MakeExporter(format)); }

    /// A path in the destination.
    std::string Out(std::string_view name = {}) const { return destination + '/' + std::string(name); }

    MemoPool pool;
    CMyBank bank{*this};
    std::string destination;
    std::string sampleDestination;         ///< empty: the same
    std::string sampleFolder = "Samples";  ///< empty: the samples go beside the instruments
    int maxRate = 192000;
    int maxBits = 24;

private:
    void JoinPrograms();

    int recordedZones_ = 0;
};

/// An exported WAV file, walked by hand to its last byte. A file that is missing or malformed throws.
struct WaveFile {
    explicit WaveFile(const std::string& path);
    int Frames() const { return static_cast<int>(samples.size()) / channels; }

    int channels = 0;
    int rate = 0;
    int bits = 0;
    int rootKey = 0;
    Signal samples;  ///< interleaved
};

/// Little-endian PCM as floats.
Signal DecodeSamples(std::string_view bytes, int bits);

}  // namespace vorlane::test
