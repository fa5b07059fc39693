// The project file and its backup.

#include "project/ChunkFields.h"
#include "project/MyProject.h"
#include "project/SettingsChunks.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

using namespace fields;

// Four bytes each for the "RIFF" id, the size and the form type. A file with less than this cannot
// even be told to be a project.
constexpr std::int64_t kFormHeaderSize = 12;

// Load acts on the difference: kCutShort sends it to the backup, kFailed ends the load, and
// kIncomplete opens the project but leaves the backup on disk as it is.
enum class Outcome {
    kWhole,
    kIncomplete,  ///< usable, but a program was unreadable or its samples do not match the mapping
    kCutShort,    ///< nothing was read
    kFailed,
};

// Writes the count, then each name as its length and its bytes with no terminator: "Violin"
// becomes 6 and six bytes. ReadPatches relies on this order.
void WritePatches(CExpRiff& riff, const MyProject& project) {
    const auto chunk = riff.Chunk("ptch");
    riff.AddLong(project.PatchCount());
    for (int i = 0; i < project.PatchCount(); ++i) {
        const std::string name = project.PatchName(i);
        riff.AddLong(static_cast<std::int32_t>(name.size()));
        riff.AddByteArray(name.data(), name.size());
    }
}

// "vers" has to come before the settings. The reader starts at version 0, which is neither known
// layout, so a "reco" chunk met before "vers" would be skipped and the recording settings would
// keep their defaults.
void WriteProject(CExpRiff& riff, const MyProject& project) {
    const RecordingSettings& recording = project.settings.recording;
    const auto file = riff.Chunk("RIFF", "VLPS");
    AddChunk(riff, "vers", kProjectVersion);
    SaveSettingsChunks(riff, project.settings);
    WritePatches(riff, project);
    // These recording fields are not part of "reco"; ReadChunk takes them back in the same order,
    // so a change here needs the same change there.
    AddChunk(riff, "misc", project.ProgramIndex(), recording.order, recording.allPrograms, recording.noteOffSeconds,
             recording.reserved, Spare{5});
    {
        // Before the programs, whose samples are matched to it by position.
        const auto list = riff.Chunk("LIST", "MAPI");
        const auto form = riff.Chunk("RIFF", "MAPI");
        project.SaveMap(riff);
    }
    {
        const auto list = riff.Chunk("LIST", "PROG");
        for (int i = 0; i < project.ProgramCount(); ++i) {
            const auto form = riff.Chunk("RIFF", "PROG");
            project.GetProgram(i)->Save(riff);
        }
    }
    const auto form = riff.Chunk("RIFF", "INST");
    project.GetInstrument().Save(riff);
}

/// Reads one file into a project. Whatever is wrong with the file ends up as the chunk reader's failure.
class ProjectReader {
public:
    explicit ProjectReader(MyProject& project) : project_(project) {}

    /// The project must be freshly reset.
    Outcome Read(const std::string& path) {
        // Nothing has been put into the project at this point, so after kCutShort the same project
        // can still take the backup.
        if (const Outcome outcome = Open(path); outcome != Outcome::kWhole) return outcome;
        ReadChildren(riff_, [this] { ReadChunk(); });
        // Checked after the last chunk, because the settings are spread over several chunks that
        // may come in any order.
        VerifySettings(riff_, project_.settings);
        VerifyPrograms();
        // One test covers opening, reading and both verifications, since each of them leaves its
        // failure in the chunk reader.
        if (riff_.Failed()) return Outcome::kFailed;
        // Kept back until now because "misc" is written ahead of the programs that the number
        // refers to.
        project_.SelectProgram(currentProgram_);
        return incomplete_ ? Outcome::kIncomplete : Outcome::kWhole;
    }

    // Takes over the devices and the mapping and leaves the project's other settings alone. The
    // current version can be passed because none of the three chunks differs between versions.
    bool ReadDevicesAndMapping(const std::string& path) {
        if (Open(path) != Outcome::kWhole) return false;
        // A copy, so that a file that fails leaves the project's settings unchanged. It also
        // supplies whatever the three chunks lack, such as the plug-in name, which has a chunk of
        // its own.
        ProjectSettings settings = project_.settings;
        ReadChildren(riff_, [&] {
            if (riff_.ChunkCmp("drvr") || riff_.ChunkCmp("audi") || riff_.ChunkCmp("midi")) {
                LoadSettingsChunk(riff_, kProjectVersion, settings);
            }
            if (riff_.ChunkCmp("LIST", "MAPI")) ReadMapping();
        });
        VerifySettings(riff_, settings);
        if (riff_.Failed()) return false;
        project_.settings.audio = settings.audio;
        project_.settings.midi = settings.midi;
        return true;
    }

    const std::string& GetError() const { return riff_.GetError(); }

private:
    Outcome Open(const std::string& path) {
        if (!riff_.OpenRiff(path)) return Outcome::kFailed;
        if (riff_.GetFileSize() < kFormHeaderSize) {
            riff_.Fail("the file is cut short");
            return Outcome::kCutShort;
        }
        const bool opened = riff_.OpenChunk(0);
        // The type is tested before the result of opening, so that a damaged file of another kind
        // counts as foreign and not as a project cut short, which would bring in the backup.
        if (!riff_.ChunkCmp("RIFF", "VLPS")) {
            riff_.Fail("it is not a Vorlane project");
            return Outcome::kFailed;
        }
        if (opened) return Outcome::kWhole;
        return riff_.IsCutShort() ? Outcome::kCutShort : Outcome::kFailed;
    }

    void ReadChunk() {
        RecordingSettings& recording = project_.settings.recording;
        if (riff_.ChunkCmp("vers")) {
            riff_.Get(version_);
        } else if (riff_.ChunkCmp("ptch")) {
            ReadPatches();
        } else if (riff_.ChunkCmp("misc")) {
            GetChunk(riff_, "misc", currentProgram_, recording.order, recording.allPrograms, recording.noteOffSeconds,
                     recording.reserved);
        } else if (riff_.ChunkCmp("LIST", "MAPI")) {
            ReadMapping();
        } else if (IsPrograms("LIST")) {
            ReadPrograms();
        } else if (riff_.ChunkCmp("RIFF", "INST")) {
            std::ignore = project_.GetInstrument().Load(riff_);
        } else {
            // Takes any other id; one that is no settings chunk either is passed over.
            LoadSettingsChunk(riff_, version_, project_.settings);
        }
    }

    /// Older files call programs layers.
    bool IsPrograms(std::string_view id) const { return riff_.ChunkCmp(id, "PROG") || riff_.ChunkCmp(id, "LAYR"); }

    void ReadPatches() {
        // Unsigned, so a count of -1 turns into 4294967295, and the loop then runs until a read
        // fails instead of being skipped without notice.
        const auto count = static_cast<std::uint32_t>(riff_.GetLong());
        for (std::uint32_t i = 0; i < count && !riff_.Failed(); ++i) {
            std::string name;
            GetField(riff_, name);
            project_.AddPatch(name);
        }
    }

    void ReadMapping() {
        ReadChildren(riff_, [this] {
            // Stricter than for programs, which may be incomplete: samples are matched to the
            // mapping by position, so a partial mapping would put them in the wrong cells.
            if (riff_.ChunkCmp("RIFF", "MAPI") && !project_.LoadMap(riff_)) riff_.Fail("the mapping is incomplete");
        });
    }

    void ReadPrograms() {
        ReadChildren(riff_, [this] {
            if (!IsPrograms("RIFF")) {
                incomplete_ = true;
            } else if (VlpProg* program = project_.CreateProgram("dummy")) {
                // Once set, the flag stays set, and the remaining programs are still loaded.
                incomplete_ |= !program->Load(riff_);
            } else {
                riff_.Fail("it holds too many programs");
            }
        });
    }

    // Runs after all chunks, when the program count is final. With two programs the valid numbers
    // are 0 and 1, so an instrument that names 2 fails the file.
    void VerifyPrograms() {
        if (project_.ProgramCount() == 0) riff_.Fail("it holds no program");
        const MyInst& instrument = project_.GetInstrument();
        for (int position = 0; position < instrument.ProgramCount(); ++position) {
            if (!project_.GetProgram(instrument.GetProgram(position))) {
                riff_.Fail("the key-switch instrument names a program that does not exist");
            }
        }
    }

    MyProject& project_;
    CImpRiff riff_;
    std::int32_t version_ = 0;
    std::int32_t currentProgram_ = 0;
    bool incomplete_ = false;
};

}  // namespace

bool MyProject::Save(const std::string& path) {
    if (name_.empty() || programs_.empty()) return Fail("No project is open.");
    CExpRiff riff;
    if (!riff.ReplaceRiff(path.empty() ? fullPath_ : path)) return Fail(riff.GetError());
    WriteProject(riff, *this);
    // WriteProject returns nothing, so errors while writing are reported here at the latest.
    return riff.CloseRiff() || Fail(riff.GetError());
}

bool MyProject::Load(const std::string& path) {
    Restart(path);
    ProjectReader reader(*this);
    Outcome outcome = reader.Read(fullPath_);
    const bool cutShort = outcome == Outcome::kCutShort;
    // A new reader, because the first one keeps its failure; its message is also the one reported
    // if the backup fails too.
    if (cutShort) outcome = ProjectReader(*this).Read(backupPath_);
    if (outcome == Outcome::kFailed || outcome == Outcome::kCutShort) {
        Reset();
        return Fail(reader.GetError());
    }

    // Neither step is needed to go on working: a project on a read-only disk opens too.
    if (outcome == Outcome::kWhole) {
        // The rename comes first: it uses up the backup file, and the save below then writes a new
        // one.
        if (cutShort) std::ignore = ZelFileRename(backupPath_, fullPath_);
        std::ignore = Save(backupPath_);
        mayRenewBackup_ = true;
    }
    // Done after the backup is saved, so the made-up names are not in it.
    if (PatchCount() == 0) PatchLoadNumbers();
    return true;
}

bool MyProject::LoadSettings() {
    ProjectReader reader(*this);
    return reader.ReadDevicesAndMapping(fullPath_) || Fail(reader.GetError());
}

}  // namespace vorlane
