/*
 * Writes the notes into a small MIDI file, has FluidSynth render it to raw floats, and cuts one
 * steady stretch per note out of the result.
 */
#include "support/export/PlaySoundFont.h"

#include <gmock/gmock.h>

#include "support/Bytes.h"
#include "support/Files.h"
#include "support/Process.h"
#include "support/export/TestExport.h"

namespace vorlane::test {

std::vector<Signal> PlaySoundFont(const std::string& soundFont, const std::vector<SoundFontNote>& notes) {
    constexpr int kRate = kSoundFontRate;
    constexpr int kTicksPerSecond = 40;  // at 20 to a quarter note of half a second
    Bytes track(std::endian::big);
    // Each note takes 40 + 120 ticks, or four seconds. Both delays stay below 128 and so fit the
    // single byte that MIDI's variable-length numbers then take.
    for (const auto [program, key, velocity] : notes) {
        track.I8(0).I8(0xC0).I8(program).I8(0).I8(0x90).I8(key).I8(velocity);
        track.I8(kTicksPerSecond).I8(0x80).I8(key).I8(0);
        track.I8(3 * kTicksPerSecond).I8(0xB0).I8(123).I8(0);
    }
    track.I8(0).I8(0xFF).I8(0x2F).I8(0);
    const Bytes header = Bytes(std::endian::big).I16(0).I16(1).I16(kTicksPerSecond / 2);

    const TempDir folder;
    WriteFile(folder / "notes.mid", Bytes(std::endian::big).Chunk("MThd", header).Chunk("MTrk", track));
    const RunResult run = Run({"fluidsynth", "-ni",
                               "-R",         "0",
                               "-C",         "0",
                               "-g",         "1",
                               "-r",         std::to_string(kRate),
                               "-o",         "synth.default-soundfont=",
                               "-T",         "raw",
                               "-O",         "float",
                               "-F",         folder / "out.raw",
                               soundFont,    folder / "notes.mid"});
    EXPECT_THAT(run.output, testing::Not(testing::ContainsRegex("warning: (Sample|Instrument|Preset)|error")));

    Signal all = DecodeSamples(ReadFile(folder / "out.raw"), 32);
    // Makes the length an exact multiple of a note's four seconds, without which the loop would
    // step past the end.
    all.resize(notes.size() * 4 * kRate * 2);
    std::vector<Signal> sounds;
    for (auto start = all.begin(); start != all.end(); start += 4 * kRate * 2) {
        // Offsets count both channels, so this runs from 0.5 to 0.95 seconds: past the attack, and
        // ending before the key is released.
        sounds.emplace_back(start + kRate, start + kRate * 19 / 10);
    }
    return sounds;
}

}  // namespace vorlane::test
