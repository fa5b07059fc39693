#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes a bank as one SoundFont 2 file: a preset and an instrument for each program, an instrument zone for each
/// channel of each zone, and the audio inside as 16-bit mono samples.
class KvsExportSf2 : public KvsExport {
protected:
    bool OnConvert(KvsBank& bank) override;

private:
    enum class SampleType { kMono = 1, kRight = 2, kLeft = 4 };

    /// One channel of a voice. Positions count sample points from the start of all audio; ends are exclusive.
    struct SampleHeader {
        std::string name;
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::int64_t loopStart = 0;
        std::int64_t loopEnd = 0;
        bool looped = false;
        int rate = 0;
        int rootKey = 0;
        int link = 0;
        SampleType type = SampleType::kMono;
    };

    bool PlanSamples(const std::vector<KvsVoice*>& voices);
    void AddInfo();
    bool AddSampleData(const std::vector<KvsVoice*>& voices);
    bool AddVoice(KvsVoice& voice);
    void AddPresets(const KvsBank& bank);
    void AddInstruments(const KvsBank& bank);
    void AddBags(std::string_view id, int count, int generatorsEach);
    void AddZoneGenerators(const KvsProg& zone, int channel);
    void AddSampleHeaders();

    CExpRiff riff_;
    std::string bankName_;
    std::vector<SampleHeader> headers_;
};

}  // namespace vorlane
