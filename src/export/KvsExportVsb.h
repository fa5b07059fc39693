#pragma once

#include <vector>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes a bank as one VSampler file, with its samples as 16-bit WAV files in the sample folder.
class KvsExportVsb : public KvsExport {
protected:
    bool OnConvert(KvsBank& bank) override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    void AddMark();
    bool AddSamples(const std::vector<KvsVoice*>& voices);
    void AddSampleRecord(const KvsVoice& voice, const SampleFile& file);
    bool AddProgramSlots(const KvsBank& bank);
    bool AddProgram(const KvsProg& program, int bank, int number);
    bool AddSplit(const KvsProg& zone, int number);
    void AddSplitMix(const KvsProg& zone);
    void AddSplitEnvelope(const KvsProg& zone);
    void AddSplitRanges(const KvsProg& zone);
    void AddSplitDefaults(int sampleNumber);
    void AddControllers();
    void AddSettings();

    CExpRiff riff_;
};

}  // namespace vorlane
