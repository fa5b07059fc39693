// A project file is either refused and left as it is, or gives a sound project that survives being saved and loaded.

#include "fuzz/Fuzz.h"
#include "project/MyProject.h"
#include "util/ZelFile.h"

namespace vorlane::fuzz {
namespace {

// Checks what the rest of the program relies on for each recorded sample. It runs on the project
// as first loaded, before saving could have changed anything.
void CheckSamples(VlpProg& program) {
    const std::string& folder = program.GetProject().SampleDir().GetPath();
    for (const VlpSamp* sample : program.RecordedSamples()) {
        Require(sample->IsSupported(), "recorded audio has a known format");
        for (const std::int32_t point : {sample->GetSampleStart(), sample->GetSampleEnd(), sample->GetLoopStart(),
                                         sample->GetLoopEnd(), sample->GetLoopFade()}) {
            // Strictly below the size, so a recorded sample without frames fails even when all its
            // points are 0.
            Require(point >= 0 && point < sample->size, "points lie inside the sample");
        }
        const std::string derived = program.DerivedPath(sample->GetKey(), sample->GetVelocity());
        // Compares everything up to the last slash. A slash inside a program's name would move
        // that slash and show up here: "S/a/b.wav" gives "S/a/", not "S/".
        Require(derived.substr(0, derived.rfind('/') + 1) == folder, "derived paths stay in the sample folder");
    }
}

void CheckProject(std::span<const std::uint8_t> input) {
    const std::string path = WriteInput("Fuzz.vlp", input);
    MyProject project;
    project.SetFullPath(path);
    // Each input is written to the same path, so a backup would otherwise outlive the input that
    // it was made from.
    ZelFileDelete(project.GetBackupPath());  // left by the input before

    if (!project.Load(path)) {
        Require(project.ProgramCount() == 0 && !project.GetError().empty(), "a refusal resets, and has a reason");
        // Compares sizes, not contents.
        Require(ZelFileSize(path) == std::ssize(input), "a refused file stays");
        return;
    }
    Require(project.CurrentProgram() != nullptr, "there is a current program");
    Require(project.MaxRecordSize(project.GetHiKey()) > 0 && project.MaxMidiSize() >= 0, "a take has room");
    project.UpdateKeyRange();
    project.UpdateVelRange();
    for (int i = 0; i < project.ProgramCount(); ++i) CheckSamples(*project.GetProgram(i));

    // Counted before the second load, which replaces the samples in this same project.
    const int recorded = project.NumberOfRecordedSamples();
    Require(project.Save() && project.Load(path), "what was saved loads");
    Require(project.NumberOfRecordedSamples() == recorded, "no take is lost on the way");
}

}  // namespace
}  // namespace vorlane::fuzz

// A broken promise aborts the process, so returning at all means that the input passed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorlane::fuzz::CheckProject({data, size});
    return 0;
}
