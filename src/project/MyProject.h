#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "project/CMapping.h"
#include "project/MyInst.h"
#include "project/ProjectSettings.h"
#include "project/VlpProg.h"
#include "util/KvsList.h"
#include "util/ZekDir.h"

namespace vorlane {

/// The open project: its mapping, programs, key-switch instrument and settings, and the file that holds them.
///
/// No lock: one thread changes it at a time. Save may run on any thread while nobody changes the project; it waits for
/// the disk, so never call it on the audio thread.
class MyProject : public CMapping {
public:
    static constexpr int kMaxPrograms = 64;
    static constexpr int kAllPrograms = -1;

    MyProject() = default;
    MyProject(const MyProject&) = delete;
    MyProject& operator=(const MyProject&) = delete;

    ProjectSettings settings;

    // Life cycle

    /// No name, no programs, nothing selected, default settings. The key range, the adjust factors and the paths stay.
    void Reset();
    /// Starts a project with one program named like it, and makes its sample folder. Writes no project file yet.
    void Create(const std::string& path);
    /// Writes the project to `path`, or to its own file. The old file is replaced only by a whole new one.
    /// False, with nothing changed on disk, for a project without name or programs too.
    [[nodiscard]] bool Save(const std::string& path = {});
    /// Reads a project, and renews its backup if all of it was read. A file that was cut short is replaced by its
    /// backup, once that has loaded. On failure the project is reset and both files stay as they are.
    [[nodiscard]] bool Load(const std::string& path);
    /// Reads only the devices, the MIDI ports and the mapping from the project's own file.
    [[nodiscard]] bool LoadSettings();
    /// Why the last operation failed.
    const std::string& GetError() const { return error_; }

    // Files

    /// Takes the name and the folder from a path; a three-letter extension is dropped.
    void SetFullPath(const std::string& path);
    const std::string& GetName() const { return name_; }
    const std::string& GetFullPath() const { return fullPath_; }
    const std::string& GetBackupPath() const { return backupPath_; }
    /// The folder of the project file.
    const ZekDir& ProgramPath() const { return folder_; }
    const ZekDir& SampleDir() const { return sampleFolder_; }
    /// How many cells, over all programs, keep the audio of their take in this file, counting takes set aside.
    int CountUsers(const std::string& path) const;

    // Programs. An index that names no program gives null, or an empty name.

    /// Appends a program; null if the project is full.
    VlpProg* CreateProgram(std::string_view name);
    int ProgramCount() const { return static_cast<int>(programs_.size()); }
    VlpProg* GetProgram(int index);
    const VlpProg* GetProgram(int index) const;
    std::string ProgramName(int index) const;
    /// Whether a new program may not have this name. An empty name counts as taken.
    bool ProgramExist(std::string_view name) const;

    /// An index that names no program leaves the current one.
    VlpProg* SelectProgram(int index);
    int ProgramIndex() const { return current_; }
    VlpProg* CurrentProgram() { return GetProgram(current_); }
    const VlpProg* CurrentProgram() const { return GetProgram(current_); }
    /// Renames the program with its sample files, and saves the project and its backup. A file that cannot take its
    /// new name stays where it is, under an explicit path. False, with everything as before, for an empty name or a
    /// failed save.
    [[nodiscard]] bool RenameCurrentProgram(std::string_view name);

    /// Marks one program for conversion and no other, or kAllPrograms.
    void MarkToConvert(int index);
    MyInst& GetInstrument() { return instrument_; }
    const MyInst& GetInstrument() const { return instrument_; }
    CMapping& CurrentMapping() { return *this; }

    // Recording

    int NumberOfRecordedSamples() const;
    /// Removes the hidden files that takes cut short by a crash have left in the sample folder for the mapped cells.
    /// Nothing else is touched: not a take that is still being written, here or by another program, and nothing
    /// outside the sample folder or beyond a symbolic link.
    void RemoveLeftoverTakes() const;
    /// Steps to the next mapped cell in the record order, from (kNone, kNone); false when none is left.
    /// `skipRecorded` passes over what the current program already has.
    bool GetNextSample(int& key, int& velocity, bool skipRecorded) const;
    /// The longest take for a key, in frames: whole seconds between the limits of the low and the high key.
    std::int32_t MaxRecordSize(int key) const;
    /// How long a note is held at most, in frames.
    std::int32_t MaxMidiSize() const;
    /// The lowest MIDI channel that is on, or -1.
    int FirstMidiChannel() const;
    /// "C#3"; "-" for a negative key.
    static std::string Midi2Str(int key);

    // The names of the sound source's patches

    void AddPatch(std::string_view name);
    int PatchCount() const;
    /// Empty if the patch has no name.
    std::string PatchName(int index) const;
    /// "Patch #1" to "Patch #128".
    void PatchLoadNumbers();
    /// The General MIDI names.
    void PatchLoadGeneral();
    /// Empties the list if the text file can be opened; its lines are not read.
    [[nodiscard]] bool PatchLoadFromTxt(const std::string& path);

private:
    bool HasProgram(int index) const { return index >= 0 && index < ProgramCount(); }
    void Restart(std::string path);
    void OpenSampleFolder();
    bool Fail(std::string reason);

    std::string name_;
    std::string fullPath_;
    std::string backupPath_;
    bool mayRenewBackup_ = false;  // only after a whole load: otherwise the backup may hold more than we do
    ZekDir folder_;
    ZekDir sampleFolder_;
    std::vector<std::unique_ptr<VlpProg>> programs_;
    int current_ = 0;
    MyInst instrument_{*this};
    KvsList patchNames_;
    std::string error_;
};

}  // namespace vorlane
