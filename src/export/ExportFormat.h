#pragma once

#include <memory>

#include "export/KvsExport.h"

namespace vorlane {

enum class ExportFormat {
    kHalion = 0,
    kKontakt = 1,
    kExs24 = 2,
    kGiga = 3,
    kNnXt = 4,
    kSoundFont = 5,
    kSampleTank = 6,
    kVSampler = 7,
    kMarquent = 8,
};

/// A new writer; null for a number that names no format.
std::unique_ptr<KvsExport> MakeExporter(ExportFormat format);

}  // namespace vorlane
