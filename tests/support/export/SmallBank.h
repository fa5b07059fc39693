#pragma once

#include "support/export/TestExport.h"

namespace vorlane::test {

/// One program "Piano" of two zones that differ in every setting a format can tell apart, for tests that lay out a
/// whole file by hand. Its takes are short, mono, 16-bit and at 44100 Hz.
///
/// | zone | take, root | keys   | velocities | frames | loop  | zone tune | voice tune | pan   | bend | tracking |
/// |------|------------|--------|------------|--------|-------|-----------|------------|-------|------|----------|
/// | 0    | 63_c2, 48  | 40..55 | 0..63      | 12     | none  | +1234     | 0          | +0.25 | 0    | 1.0      |
/// | 1    | 127_e3, 64 | 56..72 | 64..127    | 20     | 4..15 | -160      | -70        | -0.5  | 7    | 0.5      |
///
/// The looped take is exported up to the end of its loop: 16 frames.///
/// Zone 0 has the program's envelope: attack 12 s to full level, decay 0.5 s, release 30 s. Zone 1 has its own:
/// attack 5 ms (which counts as none) to full level, decay 20 s to half, release 45 s.
void FillSmallBank(TestExport& project);

/// Checks the format of both exported WAV files, their sampler chunks field by field, and their lengths.
void ExpectSmallBankWaves(const TestExport& project);

}  // namespace vorlane::test
