#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "export/ExportDir.h"
#include "export/FileNames.h"
#include "export/KvsAudio.h"
#include "model/KvsBank.h"
#include "util/FileReplacement.h"

namespace vorlane {

/// An identifier: the time in seconds and three pseudo-random words. Files hold the words in little-endian order.
struct t_guid {
    std::array<std::uint32_t, 4> words{};

    bool operator==(const t_guid&) const = default;
};

/// The audio file of a voice, in the forms in which instrument files refer to it.
struct SampleFile {
    std::string name;       ///< "Piano127_c3"
    std::string fileName;   ///< "Piano127_c3.wav"
    std::string path;       ///< absolute
    std::string reference;  ///< "Samples/Piano127_c3.wav": from the program folder, or absolute when not below it
    std::int64_t size = 0;  ///< in bytes; the file itself is not at `path` until the instrument is complete
};

/// How an instrument file refers to a sample file: runs of bytes as its writer writes them, each at its distance from
/// the start of the first, before it or after. The first run holds the file's name and extension.
struct SampleReference {
    struct Run {
        std::ptrdiff_t offset = 0;
        std::string bytes;
    };
    std::vector<Run> runs;
};

/// The base of the instrument writers: set the audio source and the folders, then Convert a bank.
///
/// An instrument and its samples are written beside their places, and moved there only when all of them are whole,
/// so a failure leaves an earlier export as it was. Everything runs on the thread that calls Convert, the progress
/// callback too.
class KvsExport {
public:
    /// How much is done, 0..1, and the name of what is being written.
    using ProgressCallback = std::function<void(float fraction, const std::string& text)>;

    KvsExport() = default;
    KvsExport(const KvsExport&) = delete;
    KvsExport& operator=(const KvsExport&) = delete;
    virtual ~KvsExport() = default;

    /// Not owned; it must outlive Convert.
    void SetKvsAudio(KvsAudio* audio) { audio_ = audio; }
    void SetCallback(ProgressCallback callback) { callback_ = std::move(callback); }

    /// An existing folder, for the instrument files.
    void SetProgramPath(std::string_view path) { programDir_.SetPath(path); }
    /// For separate sample files. The sub-folder is created at once; if that fails, they go to `path` itself.
    void SetSamplePath(std::string_view path, std::string_view subfolder = {});

    // Texts for the formats that have a place for them; an empty one is left out.
    void SetSoftware(std::string_view text) { software_ = text; }
    void SetCopyright(std::string_view text) { copyright_ = text; }
    void SetComment(std::string_view text) { comment_ = text; }
    void SetEngineer(std::string_view text) { engineer_ = text; }
    const std::string& GetSoftware() const { return software_; }
    const std::string& GetCopyright() const { return copyright_; }
    const std::string& GetComment() const { return comment_; }
    const std::string& GetEngineer() const { return engineer_; }

    /// Whether a writer may refer to a voice's own WAV or AIFF file. On by default, as is the trim.
    void ReuseExternalSamples(bool reuse) { reuse_ = reuse; }
    void SetSampleTrim(bool trim) { sampleTrim_ = trim; }

    /// Writes the bank, and may regroup its programs. False if anything was not written; a format with a file for
    /// each program has then still written the other programs.
    [[nodiscard]] bool Convert(KvsBank& bank);
    /// Why Convert failed: one line for each instrument that was not written.
    const std::string& GetError() const { return error_; }

    // A tuning in cents is SemiTuno semitones and FineTuno cents, -50..50. OctvTuno gives the whole octaves in it.
    static int FineTuno(int cents);
    static int SemiTuno(int cents);
    static int OctvTuno(int cents);

protected:
    /// Writes a bank that has programs, each with zones, each with a sample.
    ///
    /// The helpers below that return false or null have noted the reason: the writer only passes the failure on.
    virtual bool OnConvert(KvsBank& bank);

    /// The OnConvert of a format with files for each program. While `save` runs, instrument files are named after
    /// that program; otherwise they are named after the bank.
    bool ConvertPrograms(KvsBank& bank, const std::function<bool(KvsProg&)>& save);

    // Instrument files

    /// The name of the instrument files, without an extension: safe, and not that of another program's.
    const std::string& InstrumentName() const { return instrumentName_; }
    std::string InstrumentPath(std::string_view extension) const;
    /// Opens `file` as the instrument file with this extension, lets `write` fill it, and closes it.
    bool WriteFile(VFileDisk& file, std::string_view extension, std::endian order, const std::function<bool()>& write);

    // Audio

    /// Clears the saved marks, numbers the samples from 0 in zone order, and returns one voice for each number.
    static std::vector<KvsVoice*> NumberSamples(KvsProg& program);
    static std::vector<KvsVoice*> NumberSamples(KvsBank& bank);

    /// The source, holding this voice until the next one is loaded.
    KvsAudio* LoadVoice(const KvsVoice& voice);
    /// The source, after a voice was loaded.
    KvsAudio& Audio() const { return *audio_; }
    /// Appends the loaded voice, or one channel of it, to an instrument file.
    bool WriteAudio(CExpRiff& riff, int channel, int bits);

    /// Loads the voice and, unless its sample has one already, writes it to a WAV file of its own in the sample
    /// folder, under a name of at most `nameLength` bytes.
    const SampleFile* SaveSample(KvsVoice& voice, int nameLength, int bits = KvsAudio::kLoadedBits);
    /// The same, but gives the voice's own file when that can be reused.
    const SampleFile* ReuseOrSaveSample(KvsVoice& voice, int nameLength);
    bool CanReuse(const KvsVoice& voice) const { return reuse_ && voice.IsWavAif(); }

    const ExportDir& ProgramDir() const { return programDir_; }
    const ExportDir& SampleDir() const { return sampleDir_; }

    /// Makes an instrument file that is about to be replaced, opened for reading, read on from its position in a form
    /// in which the names of its sample files read as they were written; false when it holds none. The base reads
    /// the bytes as they are.
    virtual bool PrepareReplaced(VFileDisk& file) const;
    /// How the instrument file refers to this sample file, so that a file that the instrument being replaced refers
    /// to is replaced in place, and every other one is left alone. The base, for formats that keep their audio inside
    /// their own files, gives no runs.
    virtual SampleReference ReferenceTo(const SampleFile& file) const;

    // Failures

    /// Notes a reason, which is a whole sentence, and returns false.
    bool Fail(const std::string& reason);
    /// Fails with "Cannot export <instrument>: <why>."
    bool Refuse(const std::string& why);
    /// Refuses the instrument if it has more of `what` ("velocity layers") than the format can hold.
    bool CheckLimit(std::int64_t count, std::int64_t limit, std::string_view what);

    // Odds and ends

    void KvsProgress(float fraction, const std::string& text) const;
    void KvsProgress(std::size_t done, std::size_t total, const std::string& text) const;
    static std::string CurrentTime() { return CExpRiff::GetTimeString(); }
    /// No two of one Convert are the same.
    t_guid CreateGuid();

private:
    bool CheckBank(const KvsBank& bank);
    bool WriteInstrument(const std::string& name, const std::function<bool()>& write);
    bool CommitFiles();
    bool FailOn(const FileReplacement& file, std::string reason);
    std::string TakeSampleName(const KvsVoice& voice, int length);
    bool ReplacedInstrumentRefersTo(const std::string& name);
    void FindReferredSamples();
    std::vector<bool> SearchReplaced(const std::vector<std::string>& names) const;
    SampleFile DescribeSample(const std::string& name, const std::string& path, std::int64_t size) const;
    void KvsProgressReset() const { KvsProgress(0.0f, ""); }

    ExportDir programDir_;
    ExportDir sampleDir_;
    KvsAudio* audio_ = nullptr;
    ProgressCallback callback_;
    std::string software_;
    std::string copyright_;
    std::string comment_;
    std::string engineer_;
    bool reuse_ = true;
    bool sampleTrim_ = true;

    // For one Convert
    std::uint32_t guidCount_ = 0;
    std::string error_;
    FileNames programNames_;
    FileNames sampleNames_;

    // For one instrument
    std::string instrumentName_;
    std::deque<FileReplacement> pendingSamples_;
    std::deque<FileReplacement> pendingInstruments_;
    std::unordered_map<const KvsSamp*, SampleFile> sampleFiles_;

    /// For each WAV file that the sample folder held when the first name was looked up: whether one of the instrument
    /// files that the ones being written will replace refers to it. All are looked for in one reading of those files.
    std::optional<std::unordered_map<std::string, bool>> referred_;
};

}  // namespace vorlane
