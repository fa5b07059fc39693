#pragma once

#include <string>
#include <string_view>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes a HALion preset: a program file (.fxp) for a bank of one program, and otherwise a bank file (.fxb).
/// The samples are WAV files in the sample folder, which the preset names by their absolute paths.
class KvsExportHal : public KvsExport {
public:
    // Dial settings of 0..99 as the sampler's envelope values of 0..1.
    static double AmpAttak(double dial);
    static double AmpDecay(double dial);
    static double AmpRelse(double dial);
    static double AmpLevel(double dial);

protected:
    bool OnConvert(KvsBank& bank) override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    bool SaveHalProg(KvsProg& program);
    bool SaveHalBank(KvsBank& bank);
    void WritePresetHeader(std::string_view kind, int count);
    void WriteGlobals();
    bool WriteProgram(KvsProg& program);
    bool WriteGroup(const KvsProg& group);
    void WriteHaPa(std::string_view name, int zones, int groups);
    bool WriteHaSm(const KvsProg& zone);

    CExpRiff riff_;
    int zoneCount_ = 0;
    int zonesDone_ = 0;
};

}  // namespace vorlane
