#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/CMapping.h"
#include "project/MidiOutput.h"
#include "project/VlpSamp.h"

namespace vorlane {

class MyProject;

/// One recording pass over the project's mapping: a sample for each mapped key and velocity, and the MIDI state that
/// selects this sound on the source.
///
/// No lock. The const operations only read, so several threads may use them at once.
class VlpProg {
public:
    /// A MIDI program or controller value that is not sent.
    static constexpr int kUnset = -1;
    static constexpr int kControllers = 128;

    VlpProg(int index, MyProject& project);
    VlpProg(const VlpProg&) = delete;
    VlpProg& operator=(const VlpProg&) = delete;

    /// The position in the project.
    int GetIndex() const { return index_; }
    MyProject& GetProject() const { return project_; }

    /// The name also names the sample files: once there are some, use MyProject::RenameCurrentProgram.
    void SetName(std::string_view name);
    const std::string& GetName() const { return name_; }

    /// The amplitude envelope, in milliseconds.
    void SetAttack(std::int32_t milliseconds) { attack_ = milliseconds; }
    std::int32_t GetAttack() const { return attack_; }
    void SetRelease(std::int32_t milliseconds) { release_ = milliseconds; }
    std::int32_t GetRelease() const { return release_; }

    void SetPlayerCrossFade(std::int32_t frames) { playerCrossFade_ = frames; }
    std::int32_t GetPlayerCrossFade() const { return playerCrossFade_; }

    /// Whether the next conversion includes this program. Not saved.
    void SetConvert(bool convert) { convert_ = convert; }
    bool GetConvert() const { return convert_; }

    // Samples

    /// The record of a cell (key and velocity 0..127), made on first use. It stays in place as long as the program.
    VlpSamp& GetSample(int key, int velocity);
    /// The record of a cell, or null if it has none.
    const VlpSamp* FindSample(int key, int velocity) const;
    bool IsRecorded(int key, int velocity) const;
    /// Every recorded sample, including those that the mapping no longer selects.
    std::vector<VlpSamp*> RecordedSamples();
    /// The file of every take set aside while its file is away (VlpSamp::SetAside), likewise.
    std::vector<std::string> SetAsideFiles() const;

    /// "Strings100_c#3": program, velocity, note. Safe as a file name whatever the program is called.
    std::string SampleName(int key, int velocity) const;
    /// The file of that name in the project's sample folder.
    std::string DerivedPath(int key, int velocity) const;
    /// The file of a cell: its explicit path or else the derived one; empty if the cell has no record.
    /// For a cell yet to be recorded it is never the file of another cell's take, recorded or set aside: see
    /// VlpSamp::BeginTake.
    std::string SamplePath(int key, int velocity) const;

    /// How many cells keep the audio of their take in this file, counting takes set aside (VlpSamp::GetTake).
    int CountUsers(const std::string& path) const;

    /// Makes the cell unrecorded. Its file is deleted on request, unless another cell's take uses it too.
    void DeleteSample(int key, int velocity, bool deleteFile);

    // The project's mapping

    const CMapping& GetMapping() const;
    int GetNextKey(int after) const { return GetMapping().GetNextKey(after); }
    int GetNextVel(int after) const { return GetMapping().GetNextVel(after); }
    int GetLoKey() const { return GetMapping().GetLoKey(); }
    int GetHiKey() const { return GetMapping().GetHiKey(); }
    bool UpdateKeyRange();
    bool UpdateVelRange();
    CMapping::Range GetKeyRange(int key) const { return GetMapping().GetKeyRange(key); }
    CMapping::Range GetVelRange(int velocity) const { return GetMapping().GetVelRange(velocity); }
    int SampleCount() const { return GetMapping().SampleCount(); }
    /// The n-th selected key or velocity, from 0; -1 past the end.
    int IndexToKey(int n) const;
    int IndexToVel(int n) const;

    // Over all mapped cells

    int RecordCount() const;
    int SelectedCount() const;
    float GetMaxPeak() const;
    /// Whether all of them are recorded.
    bool CanConvert() const;
    void ResetLoops();
    void ExportLoops();

    // MIDI state of the sound source, by channel. Only controllers 0 to 15 are saved.

    void SetMidiProgram(int channel, int program);
    int GetMidiProgram(int channel) const;
    void SetMidiControl(int channel, int controller, int value);
    int GetMidiControl(int channel, int controller) const;
    /// Sends the bank, the program and then the other controllers, on each of the project's MIDI channels.
    void MidiRecall(MidiOutput& output) const;

    /// Writes the program's chunks into the open form.
    void Save(CExpRiff& riff) const;
    /// Reads the chunks of the form just opened. Samples are matched to the mapped cells by position: false if there
    /// are too few or too many (those found are kept), or if the chunks are damaged.
    [[nodiscard]] bool Load(CImpRiff& riff);

private:
    /// The file in which a take of the cell keeps its audio: its explicit path, or else the derived one.
    std::string TakePath(const VlpSamp& take, int key, int velocity) const;

    struct MidiState {
        MidiState() { controls.fill(kUnset); }

        std::int32_t program = kUnset;
        std::array<std::int8_t, kControllers> controls;
    };

    const int index_;
    MyProject& project_;
    std::string name_;
    std::int32_t attack_ = 0;
    std::int32_t release_ = 600;
    std::array<std::int32_t, 2> parameters_{1, 1};  // only carried from file to file
    std::int32_t playerCrossFade_ = 0;
    bool convert_ = false;
    std::array<MidiState, kMidiChannels> midi_;
    /// By key, then by velocity. The row of a key stays empty until it gets a record.
    std::array<std::vector<std::unique_ptr<VlpSamp>>, CMapping::kKeys> samples_;
};

}  // namespace vorlane
