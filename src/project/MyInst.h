#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "project/CMapping.h"

namespace vorlane {

class MyProject;

/// Several programs exported as one instrument, in which a key switch or a controller chooses the program.
///
/// A position counts within the instrument; an index counts among the project's programs.
class MyInst {
public:
    static constexpr int kMaxPrograms = 64;
    /// The low key of a controller split, and the controller of a key split.
    static constexpr int kUnused = -1;

    explicit MyInst(const MyProject& project);

    /// No programs, no name, and key switches from an octave below the project's low key.
    void Clear();

    void SetName(std::string_view name);
    /// An instrument without a name is named here after its first program: "Bass_ks", or "Bass_cs" by controller.
    const std::string& GetName();

    /// Does nothing when the instrument is full.
    void AddProgram(int index);
    void RemoveProgram(int position);
    void Swap(int position, int otherPosition);
    int ProgramCount() const { return static_cast<int>(programs_.size()); }
    /// The index of the program at a position; -1 if there is no such position.
    int GetProgram(int position) const;
    bool HasProgram(int index) const;

    /// Switches by key: one key for each program, upward from this one.
    void SetLoKey(int key);
    int GetLoKey() const { return lowKey_; }
    /// Switches by controller: its values are shared evenly among the programs.
    void SetControl(int controller);
    int GetControl() const { return controller_; }
    /// The switch key, or the controller values, of a position.
    CMapping::Range GetRange(int position) const;

    /// Writes the instrument's chunks into the open form.
    void Save(CExpRiff& riff) const;
    /// Reads the chunks of the form just opened; false if they are damaged.
    [[nodiscard]] bool Load(CImpRiff& riff);

private:
    bool HasPosition(int position) const { return position >= 0 && position < ProgramCount(); }

    const MyProject& project_;
    std::string name_;
    std::vector<int> programs_;
    int lowKey_ = 0;
    int controller_ = kUnused;
};

}  // namespace vorlane
