#include "export/KvsExport.h"

#include <algorithm>
#include <cinttypes>
#include <climits>
#include <ctime>
#include <filesystem>
#include <random>
#include <utility>

#include "fileio/CExpXml.h"
#include "util/Text.h"
#include "util/Units.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

/// Leaves room for an extension within the 255 bytes of a file name.
constexpr std::size_t kMaxInstrumentName = 240;
constexpr std::string_view kWaveExtension = "wav";
/// More than the references of any instrument take.
constexpr std::size_t kMaxSearchedBytes = 16 << 20;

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
    replacedReferences_.reset();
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
    while (true) {
        const std::string name = sampleNames_.Take(wanted, length);
        const std::string path = sampleDir_.MakeFilePath(name, kWaveExtension);
        const bool foreign = ZelFileExist(path) && !ReplacedInstrumentRefersTo(name);
        if (!foreign && !audio_->IsRecording(path)) return name;
    }
}

/// Whether the instrument files that the ones being written will replace name a WAV file of this name, in any folder,
/// as text or as XML.
bool KvsExport::ReplacedInstrumentRefersTo(const std::string& name) {
    if (!replacedReferences_) {
        std::vector<std::string>& references = replacedReferences_.emplace();
        for (const FileReplacement& instrument : pendingInstruments_) {
            VFileDisk file;
            if (file.OpenRead(instrument.GetPath())) AddReferences(ReadReplaced(file), references);
        }
        std::ranges::sort(references);
    }
    const auto names = [this](std::string_view written) {
        const std::string reversed(written.rbegin(), written.rend());
        const auto candidate = std::ranges::lower_bound(*replacedReferences_, reversed);
        return candidate != replacedReferences_->end() && candidate->starts_with(reversed);
    };
    return names(name) || names(CExpXml::Escape(name));
}

/// Keeps what comes before each WAV file extension, as long as a file name can be and reversed, so that the names
/// of a thousand samples are looked up among a thousand references without reading the text a thousand times.
void KvsExport::AddReferences(std::string_view text, std::vector<std::string>& references) {
    const std::string extension = '.' + std::string(kWaveExtension);
    for (std::size_t end = text.find(extension); end != std::string_view::npos; end = text.find(extension, end + 1)) {
        const std::string_view before = text.substr(0, end);
        references.emplace_back(before.rbegin(), before.rbegin() + std::min<std::size_t>(before.size(), NAME_MAX));
    }
}

std::string KvsExport::ReadReplaced(VFileDisk& file) const {
    return ReadRest(file);
}

std::string KvsExport::ReadRest(VFile& file) {
    constexpr std::size_t kPiece = 1 << 16;
    std::string bytes;
    for (std::size_t got = kPiece; got == kPiece && bytes.size() < kMaxSearchedBytes;) {
        const std::size_t start = bytes.size();
        bytes.resize(start + kPiece);
        got = file.Read(bytes.data() + start, 1, kPiece);
        bytes.resize(start + got);
    }
    return bytes;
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
