/*
 * Keeps the user's settings, the list of recent projects and the mapping templates. The settings
 * are tied to named entries in OnInit, while the templates live in a RIFF file of their own, in
 * the application support folder. Loading remembers whether that file could be read to the end,
 * and saving uses this to keep a copy of a damaged file before replacing it.
 */
#include "app/CMyPrefs.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "fileio/CExpRiff.h"
#include "fileio/CImpRiff.h"
#include "util/Text.h"
#include "util/ZekDir.h"
#include "util/ZelFile.h"

namespace vorlane {
namespace {

constexpr std::size_t kMaxDeviceNameLength = 63;
constexpr std::size_t kShortestFolder = 2;
constexpr std::int32_t kTemplatesVersion = 1;

/// Makes the folder when it is missing. If that fails there is no path, and `errno` says why.
std::optional<std::string> TemplatesPath(ZekDir& folder) {
    folder.SetPath(XPATH::kApplicationSupport);
    if (!folder.CreateFolder(CMyPrefs::kName)) return std::nullopt;
    return folder.MakeFilePath("mapping_templates.dat");
}

// Writes one record: a "name" chunk with the length and the bytes, then a "data" chunk with the
// map. A chunk ends with the scope of its object, so the name needs its own braces to end before
// the data begins. ReadTemplate expects the same order.
void WriteTemplate(CExpRiff& riff, std::string_view name, const CMapping& mapping) {
    const auto record = riff.Chunk("RIFF", "MAPI");
    {
        const auto chunk = riff.Chunk("name");
        riff.AddLong(static_cast<std::int32_t>(name.size()));
        riff.AddByteArray(name.data(), name.size());
    }
    const auto data = riff.Chunk("RIFF", "data");
    mapping.SaveMap(riff);
}

bool ReadTemplate(CImpRiff& riff, KvsList1<CMapping>& templates) {
    // The caller has opened the record, and its parts lie one level deeper.
    const int level = riff.GetCurrentLevel() + 1;
    std::string name;
    if (!riff.OpenChunk(level) || !riff.ChunkCmp("name")) return false;
    if (!riff.GetString(name, static_cast<std::uint32_t>(riff.GetLong()))) return false;

    // Filled completely before it is added, so a map that breaks off never enters the list.
    // Templates read before it stay there.
    CMapping mapping;
    if (!riff.OpenChunk(level) || !riff.ChunkCmp("RIFF", "data") || !mapping.LoadMap(riff)) return false;
    templates.Add(CutText(name, CMyPrefs::kMaxTemplateNameLength), mapping);
    return true;
}

bool ReadTemplates(const std::string& path, KvsList1<CMapping>& templates) {
    CImpRiff riff;
    if (!riff.OpenRiff(path) || !riff.OpenChunk(0) || !riff.ChunkCmp("LIST", "MAPI")) return false;
    while (riff.OpenChunk(1)) {
        // Other chunks, such as "vers", are passed over.
        if (riff.ChunkCmp("RIFF", "MAPI") && !ReadTemplate(riff, templates)) return false;
    }
    // The loop ends at the last chunk as well as at a read error, and this tells the two apart.
    return !riff.Failed();
}

}  // namespace

void CMyPrefs::OnInit() {
    for (int i = 0; i < kRecentPaths; ++i) CreateString(Format("path%d", i), recentPaths_[i], kMaxPathLength);
    CreateString("folder", outPath_, kMaxPathLength);
    CreateString("driver", driver, kMaxDeviceNameLength);
    CreateString("audi", inputDevice, kMaxDeviceNameLength);
    CreateString("audo", outputDevice, kMaxDeviceNameLength);
    CreateData("rate", sampleRate);
    CreateData("bits", bits);
    CreateData("buffer", bufferFrames);
    CreateString("midi", midiInput, kMaxDeviceNameLength);
    CreateString("mido", midiOutput, kMaxDeviceNameLength);
    CreateData("mainpos", mainPosition);
    CreateData("recpos", recordPosition);
    CreateData("playpos", playerPosition);
    CreateString("server", updateServer);
}

void CMyPrefs::OnVerify() {
    // An empty path and a bare "/" are both too short to be taken as a folder, and give way to one
    // on the desktop.
    if (outPath_.size() >= kShortestFolder) return;
    ZekDir desktop;
    desktop.SetPath(XPATH::kDesktop);
    outPath_ = desktop.GetPath() + "Vorlane_folder/";
}

void CMyPrefs::AddRecentPath(const std::string& path) {
    // A cut path would name another file, so one that is too long is not remembered at all.
    if (path.size() > kMaxPathLength) return;
    const auto entry = std::find(recentPaths_.begin(), recentPaths_.end() - 1, path);  // or else the oldest
    *entry = path;
    // Brings the entry to the front and moves those before it down by one. With four slots holding
    // A, B, C, D, adding C gives C, A, B, D, and adding E gives E, A, B, C.
    std::rotate(recentPaths_.begin(), entry, entry + 1);
}

std::string CMyPrefs::GetPath(int index) const {
    return index >= 0 && index < kRecentPaths ? recentPaths_[index] : std::string();
}

std::string CMyPrefs::GetFileName(int index) const {
    const std::string path = GetPath(index);
    // Without a slash, rfind returns npos, and adding 1 wraps it to 0, so the whole path is
    // returned.
    return path.substr(path.rfind('/') + 1);
}

int CMyPrefs::PathCount() const {
    // Used entries stand at the front, so the first empty one ends the count. With none empty, it
    // is kRecentPaths.
    return static_cast<int>(std::ranges::find(recentPaths_, "") - recentPaths_.begin());
}

void CMyPrefs::SetOutPath(std::string_view path) {
    outPath_ = CutText(path, kMaxPathLength);
}

bool CMyPrefs::LoadMappingTemplates() {
    ZekDir folder;
    const std::optional<std::string> path = TemplatesPath(folder);
    if (!path || !ZelFileExist(*path)) return false;
    // A missing file returns false above without being marked as damaged.
    templatesDamaged_ = !ReadTemplates(*path, templates);
    return !templatesDamaged_;
}

bool CMyPrefs::SaveMappingTemplates() {
    ZekDir folder;
    const std::optional<std::string> path = TemplatesPath(folder);
    if (!path) {
        error_ = Format("Cannot make a folder in %s: %s.", folder.GetPath().c_str(), ErrnoText(errno).c_str());
        return false;
    }
    // After a damaged load the list may lack templates that the file still holds, so the file is
    // copied before it is overwritten. If that fails, nothing is written and the mark stays, so
    // the next save tries again.
    if (templatesDamaged_ && ZelFileExist(*path) && !ZelFileCopy(*path, *path + ".damaged")) {
        error_ = Format("Cannot read all of %s, nor keep a copy of it.", path->c_str());
        return false;
    }
    // Cleared once the copy is made, or a later save would replace it with the newly written file.
    templatesDamaged_ = false;

    CExpRiff riff;
    const bool opened = riff.ReplaceRiff(*path);
    if (opened) {
        const auto list = riff.Chunk("LIST", "MAPI");
        {
            const auto chunk = riff.Chunk("vers");
            riff.AddLong(kTemplatesVersion);
        }
        for (int i = 0; i < templates.Size(); ++i) {
            // Cut to the same length as when reading, so a name comes back as it was written.
            WriteTemplate(riff, CutText(templates.GetName(i), kMaxTemplateNameLength), templates.GetData(i));
        }
    }
    // The list chunk has ended with the block above, as it must before the file is closed.
    const bool saved = opened && riff.CloseRiff();
    error_ = riff.GetError();
    return saved;
}

}  // namespace vorlane
