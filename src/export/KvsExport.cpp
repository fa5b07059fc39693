#include "export/KvsExport.h"

#include <algorithm>
#include <cinttypes>
#include <ctime>
#include <filesystem>
#include <random>
#include <utility>

#include "export/ReferenceSearch.h"
#include "util/Text.h"
#include "util/Units.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

/// Leaves room for an extension within the 255 bytes of a file name.
constexpr std::size_t kMaxInstrumentName = 240;
constexpr std::string_view kWaveExtension = "wav";

std::string WaveFileExtension() {
    return '.' + std::string(kWaveExtension);
}

void ClearMarks(const KvsProg& program) {
    for (const KvsProg& zone : program.Zones()) {
        zone.GetVoice()->SetSaved(false);
        zone.GetVoice()->GetSample()->SetIndex(KvsSamp::kNoIndex);
    }
}

void NumberNewSamples(const KvsProg& program, std::vector<KvsVoice*>& voices) {
    for (const KvsProg& zone : program.Zones()) {
        KvsSamp& sample = *zone.GetVoice()->GetSample();
        if (sample.GetIndex() != KvsSamp::kNoIndex) continue;
        sample.SetIndex(static_cast<int>(voices.size()));
        voices.push_back(zone.GetVoice());
    }
}

bool IsPlayable(const KvsProg& program) {
    const auto hasSample = [](const KvsProg& zone) { return zone.GetVoice() && !zone.GetVoice()->IsDummy(); };
    return program.ChildCount() > 0 && std::ranges::all_of(program.Zones(), hasSample);
}

}  // namespace

void KvsExport::SetSamplePath(std::string_view path, std::string_view subfolder) {
    sampleDir_.SetPath(path);
    // References follow the folder that the samples end up in, so the export is whole either way.
    if (!subfolder.empty()) static_cast<void>(sampleDir_.CreateFolder(SafeFileName(subfolder)));
}

bool KvsExport::Convert(KvsBank& bank) {
    guidCount_ = 0;
    error_.clear();
    programNames_.Clear();
    sampleNames_.Clear();
    const std::string name = FileNames().Take(bank.GetName(), kMaxInstrumentName);
    const bool written = WriteInstrument(name, [&] { return CheckBank(bank) && OnConvert(bank); });
    KvsProgressReset();
    return written;
}

bool KvsExport::OnConvert(KvsBank&) {
    return Refuse("no format was chosen");
}

bool KvsExport::ConvertPrograms(KvsBank& bank, const std::function<bool(KvsProg&)>& save) {
    bool allWritten = true;
    for (KvsProg& program : bank.Programs()) {
        const std::string name = programNames_.Take(program.GetName(), kMaxInstrumentName);
        if (!WriteInstrument(name, [&] { return save(program); })) allWritten = false;
    }
    return allWritten;
}

bool KvsExport::CheckBank(const KvsBank& bank) {
    if (bank.ProgramCount() == 0) return Fail("There is no program to export.");
    for (const KvsProg& program : bank.Programs()) {
        if (!IsPlayable(program)) return Refuse("the program " + DisplayText(program.GetName()) + " lacks samples");
    }
    return audio_ || Refuse("there is no audio source");
}

bool KvsExport::WriteInstrument(const std::string& name, const std::function<bool()>& write) {
    instrumentName_ = name;
    const bool written = write() && CommitFiles();
    pendingSamples_.clear();
    pendingInstruments_.clear();
    sampleFiles_.clear();
    referred_.reset();
    return written;
}

/// The samples go first, so that an instrument file never names one that is not there.
bool KvsExport::CommitFiles() {
    const auto commit = [this](FileReplacement& file) { return file.Commit() || Fail(file.GetError()); };
    return std::ranges::all_of(pendingSamples_, commit) && std::ranges::all_of(pendingInstruments_, commit);
}

std::string KvsExport::InstrumentPath(std::string_view extension) const {
    return programDir_.MakeFilePath(instrumentName_, extension);
}

bool KvsExport::WriteFile(VFileDisk& file, std::string_view extension, std::endian order,
                          const std::function<bool()>& write) {
    const std::string path = InstrumentPath(extension);
    // The rename would find this out too, but only after the samples had been replaced.
    if (ZelDirExist(path)) return Fail("Cannot write " + path + ": a folder has that name.");

    const FileReplacement& pending = pendingInstruments_.emplace_back(path);
    if (!file.OpenWrite(pending.GetTempPath(), order)) return FailOn(pending, file.GetError());
    const bool complete = write();
    const std::int64_t size = file.GetFileSize();
    if (!file.Close()) return FailOn(pending, file.GetError());
    return complete && CheckLimit(size, kMaxFileBytes, "bytes");
}

std::vector<KvsVoice*> KvsExport::NumberSamples(KvsProg& program) {
    std::vector<KvsVoice*> voices;
    ClearMarks(program);
    NumberNewSamples(program, voices);
    return voices;
}

std::vector<KvsVoice*> KvsExport::NumberSamples(KvsBank& bank) {
    std::vector<KvsVoice*> voices;
    for (const KvsProg& program : bank.Programs()) ClearMarks(program);
    for (const KvsProg& program : bank.Programs()) NumberNewSamples(program, voices);
    return voices;
}

KvsAudio* KvsExport::LoadVoice(const KvsVoice& voice) {
    audio_->SetSampleTrim(sampleTrim_);
    if (audio_->Load(&voice)) return audio_;
    Fail(audio_->GetError());
    return nullptr;
}

bool KvsExport::WriteAudio(CExpRiff& riff, int channel, int bits) {
    if (audio_->Write(riff, channel, bits) == audio_->SampleSize(channel)) return true;
    // WriteFile reports what went wrong with the instrument file itself.
    return !riff.Failed() && Fail(audio_->GetError());
}

const SampleFile* KvsExport::SaveSample(KvsVoice& voice, int nameLength, int bits) {
    if (!LoadVoice(voice)) return nullptr;
    if (const auto known = sampleFiles_.find(voice.GetSample()); known != sampleFiles_.end()) return &known->second;

    const std::string name = TakeSampleName(voice, nameLength);
    const std::string path = sampleDir_.MakeFilePath(name, kWaveExtension);
    const FileReplacement& pending = pendingSamples_.emplace_back(path);
    if (!audio_->Save(pending.GetTempPath(), KvsAudio::kAllChannels, bits)) {
        FailOn(pending, audio_->GetError());
        return nullptr;
    }
    voice.SetSaved(true);
    return &(sampleFiles_[voice.GetSample()] = DescribeSample(name, path, ZelFileSize(pending.GetTempPath())));
}

const SampleFile* KvsExport::ReuseOrSaveSample(KvsVoice& voice, int nameLength) {
    if (!CanReuse(voice)) return SaveSample(voice, nameLength);
    if (!LoadVoice(voice)) return nullptr;
    const KvsSamp* sample = voice.GetSample();
    const std::string path = NativePath(sample->GetFullPath());
    return &(sampleFiles_[sample] = DescribeSample(sample->GetName(), path, ZelFileSize(path)));
}

/// Steps aside for a recording, since exported samples are named like those, and for a file that the instrument
/// being replaced does not refer to: it belongs to another instrument, or to nobody we know of.
std::string KvsExport::TakeSampleName(const KvsVoice& voice, int length) {
    const std::string wanted = voice.SampleName(KvsVoice::kAllChannels, length);
    return sampleNames_.Take(wanted, length, [this](const std::string& name) {
        const std::string path = sampleDir_.MakeFilePath(name, kWaveExtension);
        const bool foreign = ZelFileExist(path) && !ReplacedInstrumentRefersTo(name);
        return !foreign && !audio_->IsRecording(path);
    });
}

/// Whether one of the instrument files that the ones being written will replace refers to the WAV file of this name in
/// the sample folder exactly as the writer refers to it.
bool KvsExport::ReplacedInstrumentRefersTo(const std::string& name) {
    if (!referred_) FindReferredSamples();
    if (const auto known = referred_->find(name); known != referred_->end()) return known->second;
    // The file came after the folder was read.
    return SearchReplaced({name}).front();
}

/// Looks for all WAV files of the sample folder at once: a re-export asks about each of them in turn.
void KvsExport::FindReferredSamples() {
    auto& referred = referred_.emplace();
    const auto exists = [](const FileReplacement& instrument) { return ZelFileExist(instrument.GetPath()); };
    if (std::ranges::none_of(pendingInstruments_, exists)) return;

    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(sampleDir_.GetPath(), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string file = entry->path().filename();
        if (file.ends_with(WaveFileExtension()))
            names.push_back(file.substr(0, file.size() - kWaveExtension.size() - 1));
    }
    const std::vector<bool> found = SearchReplaced(names);
    for (std::size_t index = 0; index < names.size(); ++index) referred.emplace(std::move(names[index]), found[index]);
}

/// For each WAV file of the sample folder, whether the instrument files that the ones being written will replace
/// refer to it.
std::vector<bool> KvsExport::SearchReplaced(const std::vector<std::string>& names) const {
    ReferenceSearch search(names.size(), WaveFileExtension(), [&](std::size_t index) {
        return ReferenceTo(DescribeSample(names[index], sampleDir_.MakeFilePath(names[index], kWaveExtension), 0));
    });
    for (const FileReplacement& instrument : pendingInstruments_) {
        VFileDisk file;
        if (file.OpenRead(instrument.GetPath()) && PrepareReplaced(file)) search.Search(file);
    }
    return search.Found();
}

SampleReference KvsExport::ReferenceTo(const SampleFile&) const {
    return {};
}

bool KvsExport::PrepareReplaced(VFileDisk&) const {
    return true;
}

SampleFile KvsExport::DescribeSample(const std::string& name, const std::string& path, std::int64_t size) const {
    const std::string& programPath = programDir_.GetPath();
    return {.name = name,
            .fileName = std::filesystem::path(path).filename(),
            .path = path,
            .reference = path.starts_with(programPath) ? path.substr(programPath.size()) : path,
            .size = size};
}

bool KvsExport::Fail(const std::string& reason) {
    if (!error_.empty()) error_ += '\n';
    error_ += reason;
    return false;
}

/// The user knows a file by the name it was to get, not by its temporary one.
bool KvsExport::FailOn(const FileReplacement& file, std::string reason) {
    return Fail(file.NameTarget(std::move(reason)));
}

bool KvsExport::Refuse(const std::string& why) {
    return Fail("Cannot export " + instrumentName_ + ": " + why + '.');
}

bool KvsExport::CheckLimit(std::int64_t count, std::int64_t limit, std::string_view what) {
    return count <= limit || Refuse(Format("it needs %" PRId64 " %s, and this format holds %" PRId64, count,
                                           std::string(what).c_str(), limit));
}

void KvsExport::KvsProgress(float fraction, const std::string& text) const {
    if (callback_) callback_(fraction, text);
}

void KvsExport::KvsProgress(std::size_t done, std::size_t total, const std::string& text) const {
    KvsProgress(static_cast<float>(done) / static_cast<float>(total), text);
}

t_guid KvsExport::CreateGuid() {
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    std::minstd_rand random(now ^ guidCount_++);
    const auto next = [&random] { return static_cast<std::uint32_t>(random()); };
    return {{now, next(), next(), next()}};
}

int KvsExport::FineTuno(int cents) {
    return cents - SemiTuno(cents) * kCentsPerSemitone;
}

int KvsExport::SemiTuno(int cents) {
    return NearestSemitone(cents);
}

int KvsExport::OctvTuno(int cents) {
    return SemiTuno(cents) / kSemitonesPerOctave;
}

}  // namespace vorlane
