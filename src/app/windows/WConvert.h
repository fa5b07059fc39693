#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/ExportFormat.h"
#include "model/CMyBank.h"
#include "toolkit/XWindow.h"
#include "util/ZekThread.h"

namespace vorlane {

class XCheckBox;
class XCombo;
class XEditBox;
class XInstList;
class XProgList;
class XProgress;
class XTabs;

/// Exports the programs that are marked for conversion, or the key-switch instrument that the user drags together.
/// ShowModal returns true once that is written. After a failure the window says why and stays open; closing it during
/// an export abandons the instrument being written.
///
/// The export takes the sample pool, and reads the project on a thread of its own: nothing else may use the one or
/// change the other while the window is open.
class WConvert : public XWindow, ZekThread, XMessenger {
public:
    enum CommandId : int {
        kFormat = 9,
        kFolder = 10,
        kBrowse = 11,
        kMaxRate = 12,
        kMaxBits = 13,
        kSampleFolder = 15,
        kCancel = 19,
        kConvert = 20,
        kSelectAll = 24,
        kDeselectAll = 25,
        kClearInstrument = 26,
        kInstrumentName = 27,
        kSwitchKey = 28,
        kPrograms = 30,
        kInstrument = 31,
    };

    WConvert();
    ~WConvert() override;

    void SetDlgTitle(std::string_view first, std::string_view second);

protected:
    void OnCreate() override;
    void OnShow() override;
    void OnCommand(int command, int a, int b) override;
    void OnMessage(std::uint32_t message, std::intptr_t a, std::intptr_t b) override;
    void OnClose() override;

private:
    enum Message : std::uint32_t { kProgress = 0, kFinished = 33 };
    enum Group : int { kInstrumentGroup = 29 };

    /// What the worker is to do, and what came of it. The worker's alone while it runs.
    struct Job {
        ExportFormat format{};
        std::string folder;
        std::string sampleFolder;  ///< Below `folder`; may be empty.
        int maxRate = 0;
        int maxBits = 0;
        std::optional<std::string> error;
    };

    struct Progress {
        float fraction = 0;
        std::string text;
    };

    // WConvert.cpp
    XControl& CreateFrame(XRect rect, std::string_view title);
    void CreateProgramFrame(XControl& frame);
    void CreateInstrumentFrame(XControl& frame);
    void CreateFormatFrame(XControl& frame);
    void ShowLimits();
    void ShowInstrument();
    void UpdateFormats();
    void SetFormat(ExportFormat format);
    bool WantsSampleFolder() const;
    void SetFolder(std::string_view path);
    void BrowseForFolder();
    void MarkAll(bool marked);
    void SetSwitchKey(int key);

    // WConvertExport.cpp
    void StartExport();
    void CreateKvsBank();
    void SetExporting(bool exporting);
    void OnRun() override;
    void DisplayProgress(float fraction, const std::string& text);
    void DrawProgress();
    void FinishExport();

    XControl* pane_ = nullptr;
    std::vector<XControl*> frames_;
    XProgList* programList_ = nullptr;
    XInstList* instrumentList_ = nullptr;
    XEditBox* nameBox_ = nullptr;
    XEditBox* switchKeyBox_ = nullptr;
    XTabs* formatTabs_ = nullptr;
    XEditBox* folderBox_ = nullptr;
    XCombo* rateCombo_ = nullptr;
    XCombo* bitsCombo_ = nullptr;
    XCheckBox* sampleFolderBox_ = nullptr;
    XProgress* progressBar_ = nullptr;
    XControl* convertButton_ = nullptr;

    // One value for each item of their combos.
    std::vector<int> rates_;
    std::vector<int> bitDepths_;
    ExportFormat format_{};
    bool exporting_ = false;

    CMyBank bank_;
    Job job_;
    std::mutex progressMutex_;
    Progress progress_;
};

}  // namespace vorlane
