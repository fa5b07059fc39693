#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "project/CMapping.h"
#include "project/KvsList1.h"
#include "toolkit/XPos.h"
#include "util/ZekPrefs.h"

namespace vorlane {

/// The values that last from one run to the next. A base of their own, because ZekPrefs saves them as it goes.
struct PreferenceValues {
    static constexpr int kRecentPaths = 4;

    // The devices last used, with which a new project starts.
    std::string driver;
    std::string inputDevice;
    std::string outputDevice;
    std::int32_t sampleRate = 44100;
    std::int32_t bits = 16;
    std::int32_t bufferFrames = 2048;
    std::string midiInput;
    std::string midiOutput;

    // For XWindow::AutoPosition.
    XPos mainPosition;
    XPos recordPosition;
    XPos playerPosition;

    /// The host that is asked for newer versions, as "name" or "name:port". Empty: nothing is contacted.
    std::string updateServer;

protected:
    std::string outPath_;
    std::array<std::string, kRecentPaths> recentPaths_;
};

/// The preferences, and the mapping templates, which have a file of their own. UI thread only.
class CMyPrefs : public PreferenceValues, public ZekPrefs {
public:
    /// The name to give to LoadPreferences.
    static constexpr std::string_view kName = "Vorlane";
    /// Longer texts are cut to this many bytes.
    static constexpr std::size_t kMaxPathLength = 399;
    static constexpr std::size_t kMaxTemplateNameLength = 127;

    /// In the order in which they were added. Names may repeat.
    KvsList1<CMapping> templates;

    /// Puts a project at the top of the recent ones. A path that is too long to keep whole is left out.
    void AddRecentPath(const std::string& path);
    /// The most recent is 0. Empty if there is no such entry.
    std::string GetPath(int index) const;
    std::string GetFileName(int index) const;
    int PathCount() const;

    /// The folder that receives exported instruments. It may not exist yet.
    void SetOutPath(std::string_view path);
    const std::string& GetOutPath() const { return outPath_; }

    /// Appends the stored templates. False if the file is missing or damaged; those before the damage are kept.
    bool LoadMappingTemplates();
    /// The old file is replaced only by a whole new one. One that could not be read whole is first copied to a name
    /// that ends in ".damaged".
    [[nodiscard]] bool SaveMappingTemplates();
    /// Why the templates could not be saved.
    const std::string& GetError() const { return error_; }

private:
    void OnInit() override;
    void OnVerify() override;

    bool templatesDamaged_ = false;
    std::string error_;
};

}  // namespace vorlane
