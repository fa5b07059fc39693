// The names of the sound source's patches.

#include "fileio/VFileDisk.h"
#include "project/ChunkFields.h"
#include "project/MyProject.h"
#include "util/Text.h"

namespace vorlane {
namespace {

// One name for each MIDI program number, 0 to 127. It also sizes the table below: a name too many
// would not compile, while a missing one would leave an empty name at the end.
constexpr int kPatches = 128;

// clang-format off
constexpr std::array<std::string_view, kPatches> kGeneralMidiNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "SyWoodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};
// clang-format on

}  // namespace

// Names from the project file and from both built-in lists come through here, so they share one
// length limit, the same that applies to program names. A longer name is cut, not refused.
void MyProject::AddPatch(std::string_view name) {
    patchNames_.Add(CutText(name, fields::kMaxNameLength));
}

int MyProject::PatchCount() const {
    return patchNames_.Size();
}

std::string MyProject::PatchName(int index) const {
    return patchNames_.GetName(index);
}

// Replaces the whole list with placeholders. Load falls back on it when the project file holds no
// patch names, so that an opened project has a list to choose from.
void MyProject::PatchLoadNumbers() {
    patchNames_.Clear();
    // The text counts from 1 but the list from 0: "Patch #1" is at index 0 and "Patch #128" at
    // index 127.
    for (int number = 1; number <= kPatches; ++number) AddPatch(Format("Patch #%d", number));
}

// Replaces the list as well, with the same number of entries, so an index stays valid when the
// user changes between the two. "Violin", the 41st name, is at index 40.
void MyProject::PatchLoadGeneral() {
    patchNames_.Clear();
    for (const std::string_view name : kGeneralMidiNames) AddPatch(name);
}

bool MyProject::PatchLoadFromTxt(const std::string& path) {
    VFileDisk file;
    if (!file.OpenRead(path)) return Fail(file.GetError());
    patchNames_.Clear();
    return true;
}

}  // namespace vorlane
