#pragma once

#include <cstdint>
#include <string_view>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes each program as an EXS24 instrument: an ".exs" file of fixed big-endian records, and a WAV file for each
/// sample. A sample's record holds its file name and the absolute path of its folder.
class KvsExportExs : public KvsExport {
public:
    /// `value` times `scale` as a parameter within low..high; a product just short of a whole number counts as that.
    static int F2v(float value, float scale, int low, int high);

protected:
    bool OnConvert(KvsBank& bank) override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    struct RecordKind;

    bool SaveProgram(KvsProg& program);
    const SampleFile* SaveVoice(KvsVoice& voice, std::size_t sampleCount);

    void BeginRecord(const RecordKind& kind, std::string_view name, int number = 0);
    void AddHeader(const KvsProg& program, std::int64_t sampleCount);
    void AddZone(const KvsProg& zone, int number, int programTune);
    void AddGroup(const KvsProg& group);
    bool AddSample(const KvsVoice& voice, const SampleFile& file);
    void AddParameters(const KvsProg& program);

    CExpRiff riff_;
};

}  // namespace vorlane
