#pragma once

#include <cstdint>
#include <vector>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes each program as the three files of a SampleTank instrument: a header (.sth), the key groups and zones
/// (.sti), and the audio at 16 bits (.stw).
class KvsExportSti : public KvsExport {
protected:
    bool OnConvert(KvsBank& bank) override;

private:
    bool SaveStiProg(KvsProg& program);
    bool CheckKeyGroups(const KvsProg& program);
    bool MeasureAudio(const std::vector<KvsVoice*>& voices);

    bool SaveHeader();
    bool SaveWaves(const std::vector<KvsVoice*>& voices);
    bool SaveInstrument(const KvsProg& program, int sampleCount);
    void AddKeyMap(const KvsProg& program);
    void AddKeyGroup(const KvsProg& group);
    void AddSettings(const KvsProg& program);
    bool AddZone(const KvsProg& zone);

    CExpRiff riff_;
    std::int64_t waveBytes_ = 0;
};

}  // namespace vorlane
