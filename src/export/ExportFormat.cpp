/*
 * Turns a format number into a newly made writer, which the caller owns and uses through the
 * KvsExport interface without knowing the concrete class.
 */
#include "export/ExportFormat.h"

#include "export/KvsExportExs.h"
#include "export/KvsExportGig.h"
#include "export/KvsExportHal.h"
#include "export/KvsExportMrq.h"
#include "export/KvsExportNki.h"
#include "export/KvsExportSf2.h"
#include "export/KvsExportSti.h"
#include "export/KvsExportSxt.h"
#include "export/KvsExportVsb.h"

namespace vorlane {

std::unique_ptr<KvsExport> MakeExporter(ExportFormat format) {
    switch (format) {
        case ExportFormat::kHalion: return std::make_unique<KvsExportHal>();
        case ExportFormat::kKontakt: return std::make_unique<KvsExportNki>();
        case ExportFormat::kExs24: return std::make_unique<KvsExportExs>();
        case ExportFormat::kGiga: return std::make_unique<KvsExportGig>();
        case ExportFormat::kNnXt: return std::make_unique<KvsExportSxt>();
        case ExportFormat::kSoundFont: return std::make_unique<KvsExportSf2>();
        case ExportFormat::kSampleTank: return std::make_unique<KvsExportSti>();
        case ExportFormat::kVSampler: return std::make_unique<KvsExportVsb>();
        case ExportFormat::kMarquent: return std::make_unique<KvsExportMrq>();
    }
    // Reached when the value matches no enumerator, for example 9 cast to ExportFormat, so a
    // caller with such a number must test for null. The switch has no default label, which lets a
    // compiler warn about an enumerator without a case.
    return nullptr;
}

}  // namespace vorlane
