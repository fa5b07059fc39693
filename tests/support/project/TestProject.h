#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "project/MyProject.h"
#include "support/Signals.h"
#include "support/TempDir.h"

namespace vorlane::test {

/// A new project in a temporary folder, into which takes are put without a recorder: real WAV files, in the format of
/// `settings.audio`, and sample records as the recorder leaves them. The project file is written only by Save.
///
///     TestProject project("Piano");
///     project.Map({60, 64}, {63, 127});
///     project.RecordTones(project.Program(), 44100);
class TestProject : public MyProject {
public:
    explicit TestProject(const std::string& name = "Song");

    /// The folder of the project file, with room for whatever else the test writes.
    const TempDir& Folder() const { return directory_; }
    VlpProg& Program(int index = 0) { return *GetProgram(index); }

    /// Selects exactly these keys and velocities, widens the key range to hold them, and updates the ranges.
    void Map(const std::vector<int>& keys, const std::vector<int>& velocities);

    /// Records one cell from frames that are interleaved for the project's channel count.
    VlpSamp& RecordFrames(VlpProg& program, int key, int velocity, std::span<const float> interleaved);
    /// Records one cell, with the same mono signal on every channel.
    VlpSamp& Record(VlpProg& program, int key, int velocity, std::span<const float> signal);
    /// Records every mapped cell from the mono signal that `source` gives for it.
    void RecordAll(VlpProg& program, const std::function<Signal(int key, int velocity)>& source);
    /// Records every mapped cell as a sine at the key's pitch, with a peak of 0.8 × velocity / 127.
    void RecordTones(VlpProg& program, int frames);

private:
    TempDir directory_;
};

}  // namespace vorlane::test
