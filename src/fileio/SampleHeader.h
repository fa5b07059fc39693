#pragma once

#include "fileio/SampleFormat.h"
#include "fileio/VFile.h"

namespace vorlane {

/// Walks the chunks of an open WAV or AIFF file and notes in `format` what audio it holds, and where.
///
/// Unlike CImpRiff it is lenient, because sample files come from many programs and from interrupted recordings: pad
/// bytes may be missing and sizes may reach beyond the file. On false, `file` has the reason and `format` is garbage.
[[nodiscard]] bool ReadSampleHeader(VFile& file, SampleFormat& format);

}  // namespace vorlane
