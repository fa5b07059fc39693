#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "export/KvsExport.h"
#include "fileio/CExpRiff.h"

namespace vorlane {

/// Writes each program as an NN-XT patch, with its samples as 16-bit WAV files in the sample folder.
class KvsExportSxt : public KvsExport {
public:
    // The sampler's units for a frequency, a time and a gain, kept within low..high if that is a range.
    static float TAbsoluteCent(float hertz, float low, float high);
    static float TAbsoluteTimecent(float seconds, float low, float high);
    static float TGainUnit(float gain, float low, float high);

protected:
    bool OnConvert(KvsBank& bank) override;
    SampleReference ReferenceTo(const SampleFile& file) const override;

private:
    using Path = std::vector<std::string>;

    bool SaveProgram(KvsProg& program);
    bool AddReferences(const std::vector<KvsVoice*>& voices);
    void AddReference(const SampleFile& file);
    void AddDescription(const KvsProg& program);
    bool AddBody(const KvsProg& program);
    bool AddZone(const KvsProg& zone);
    void AddZoneModulation();
    void AddZonePitchAndFilter(const KvsProg& zone);
    void AddZoneAmplitude(const KvsProg& zone);
    void AddZoneSample(const KvsVoice& voice);

    void AddVersion(int major, int minor, int revision);
    void AddText(std::string_view text);
    // An empty path is written as absent.
    void AddRelativePath(const Path& path);
    void AddAbsolutePath(const Path& path);
    void AddDatabasePath();
    void AddPathNames(const Path& path);

    CExpRiff riff_;
};

}  // namespace vorlane
