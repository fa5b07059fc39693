// Renaming a program together with its sample files.

#include <algorithm>
#include <filesystem>

#include "project/MyProject.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

/// One sample file on its way to a new name.
///
/// Where the file system allows it the file has both names until the project is saved, so that the project on disk
/// finds it whenever the work is cut off.
class FileMove {
public:
    /// Ties the sample to its present file, whatever its program is called from now on.
    explicit FileMove(VlpSamp& sample) : sample_(sample), from_(DerivedPath()) { sample_.SetPath(from_); }

    /// Gives the file the name that its program derives now, if that name is free and the file is this sample's alone.
    void Begin(const MyProject& project) {
        to_ = DerivedPath();
        if (to_ == from_ || (project.CountUsers(from_) == 1 && project.CountUsers(to_) == 0 && GiveNewName())) {
            sample_.SetPath({});
        }
    }

    void Commit() const {
        if (state_ == State::kLinked) ZelFileDelete(from_);
    }

    /// For when the program has its old name back.
    void Undo() const {
        if (state_ == State::kLinked) ZelFileDelete(to_);
        const bool stuck = state_ == State::kRenamed && !ZelFileRename(to_, from_);
        sample_.SetPath(stuck ? to_ : "");
    }

private:
    enum class State { kUntouched, kLinked, kRenamed };

    std::string DerivedPath() const {
        return sample_.GetProgram()->DerivedPath(sample_.GetKey(), sample_.GetVelocity());
    }

    bool GiveNewName() {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(to_, error))) return false;
        std::filesystem::create_hard_link(from_, to_, error);
        if (!error) {
            state_ = State::kLinked;
        } else if (error != std::errc::file_exists && ZelFileRename(from_, to_)) {
            state_ = State::kRenamed;
        }
        return state_ != State::kUntouched;
    }

    VlpSamp& sample_;
    std::string from_;
    std::string to_;
    State state_ = State::kUntouched;
};

}  // namespace

bool MyProject::RenameCurrentProgram(std::string_view name) {
    VlpProg* program = CurrentProgram();
    if (!program) return Fail("No project is open.");
    if (name.empty()) return Fail("A program needs a name.");

    std::vector<FileMove> moves;
    for (VlpSamp* sample : program->RecordedSamples()) {
        if (sample->GetPath().empty()) moves.emplace_back(*sample);
    }
    // A take whose file is away keeps the name it has, for when the file is back.
    std::vector<VlpSamp*> setAside;
    for (const auto [key, velocity] : Cells()) {
        VlpSamp& sample = program->GetSample(key, velocity);
        if (!sample.GetSetAside() || !sample.GetSetAside()->GetPath().empty()) continue;
        sample.SetAsidePath(program->DerivedPath(key, velocity));
        setAside.push_back(&sample);
    }
    const std::string oldName = program->GetName();
    program->SetName(name);
    for (FileMove& move : moves) move.Begin(*this);

    if (!Save()) {
        program->SetName(oldName);
        // Backwards, as a file may have taken the name that an earlier one gave up.
        std::for_each(moves.rbegin(), moves.rend(), [](const FileMove& move) { move.Undo(); });
        for (VlpSamp* sample : setAside) sample->SetAsidePath({});
        return false;
    }
    // The backup would otherwise name the files that are about to go.
    if (mayRenewBackup_) std::ignore = Save(backupPath_);
    for (const FileMove& move : moves) move.Commit();
    return true;
}

}  // namespace vorlane
