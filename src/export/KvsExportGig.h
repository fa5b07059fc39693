#pragma once

#include <cstdint>
#include <vector>

#include "export/CGigaRegion.h"
#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes a bank as one Giga file: an instrument for each program, a region for each key range, and the audio inside
/// at 16 bits. A region's grid selects by channel, by velocity, and by the key switch or controller if there is one.
class KvsExportGig : public KvsExport {
public:
    /// In time cents and in centibels, each with 16 fraction bits. Below 0.01, the lowest number stands for none.
    static std::int32_t TimeCent(double seconds);
    static std::int32_t RelativeGain(double gain);
    /// In thousandths.
    static int EnvLevel(float level);

protected:
    bool OnConvert(KvsBank& bank) override;

private:
    struct Region {
        const KvsProg* keys = nullptr;  ///< the group of zones that share a key range
        CGigaRegion grid;
    };

    struct Instrument {
        const KvsProg* program = nullptr;
        std::vector<KvsDim> switches;  ///< the positions of its switch, lowest first
        std::vector<Region> regions;
    };

    bool PlanInstrument(KvsProg& program, Instrument& instrument);
    bool PlanRegion(const std::vector<KvsDim>& switches, Region& region);
    bool PlanPool(const std::vector<KvsVoice*>& voices);

    void AddFileHeader(const KvsBank& bank);
    void AddId();
    bool AddInstruments(const std::vector<Instrument>& instruments);
    bool AddInstrument(const Instrument& instrument, int number);
    bool AddRegion(const Region& region, const std::vector<KvsDim>& switches);
    void AddGrid(const CGigaRegion& grid, const std::vector<KvsDim>& switches);
    bool AddCell(const KvsProg& zone, const KvsVoice& regionVoice);
    void AddArticulation(const KvsProg& zone);
    void AddDummyZone();
    void AddGroupNames(const KvsBank& bank);
    void AddPoolTable();
    bool AddWavePool(const KvsBank& bank);
    bool AddSample(KvsVoice& voice, int group);

    CExpRiff riff_;
    std::vector<std::int64_t> poolOffsets_;
};

}  // namespace vorlane
