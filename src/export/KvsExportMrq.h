#pragma once

#include <string>
#include <vector>

#include "export/KvsExport.h"
#include "export/MrqDocument.h"
#include "fileio/VFileDisk.h"

namespace vorlane {

/// Writes each program as a Marquent patch: a ".patch" file, and a WAV file for each sample.
///
/// A patch is an XML document with one part for each switch position. A part holds its samples and zones as a second
/// document, compressed. An ".xml" file beside the patch gets these inner documents as plain text, one after another.
class KvsExportMrq : public KvsExport {
protected:
    bool OnConvert(KvsBank& bank) override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    // The patch
    bool SaveProg(KvsProg& program);
    bool AddPatch(MrqDocument& patch, KvsProg& program);
    bool AddY4Part(MrqDocument& patch, KvsProg& part, bool switched);
    bool AddMultiSampleData(MrqDocument& patch, KvsProg& part);

    // The document inside a part
    struct Segment;
    bool AddOrvaProgram(MrqDocument& xml, KvsProg& part);
    bool AddAudioFiles(MrqDocument& xml, KvsProg& part, std::vector<Segment>& segments);
    void AddSegment(MrqDocument& xml, Segment& segment);
    void AddCell(MrqDocument& xml, const KvsProg& zone, const Segment& segment);
    void AddMixer(MrqDocument& xml);
    std::string NewUid();

    VFileDisk patchFile_;
    VFileDisk plainFile_;
};

}  // namespace vorlane
