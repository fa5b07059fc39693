// The export window's layout and choices. The export itself is in WConvertExport.cpp.

#include "app/windows/WConvert.h"

#include <algorithm>
#include <span>

#include "app/Globals.h"
#include "app/views/XInstList.h"
#include "app/views/XProgList.h"
#include "app/windows/CommonControls.h"
#include "platform/Folders.h"
#include "toolkit/CFileNav.h"
#include "toolkit/XWaitCursor.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XCheckBox.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XFrame.h"
#include "toolkit/controls/XLabel.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XProgress.h"
#include "toolkit/controls/XTabs.h"

namespace vorlane {
namespace {

// What the window needs to know of a format: whether it stays available while the instrument has
// programs to switch between, and whether the check box for a sample folder is offered.
struct FormatTab {
    std::string_view name;
    ExportFormat format;
    bool keySwitches;
    bool sampleFolder;
};

constexpr FormatTab kFormats[] = {
    {"Soundfont", ExportFormat::kSoundFont, false, false}, {"Reason", ExportFormat::kNnXt, false, true},
    {"VSampler", ExportFormat::kVSampler, false, true},    {"SampleTank", ExportFormat::kSampleTank, false, false},
    {"HALion", ExportFormat::kHalion, true, true},         {"EXS24", ExportFormat::kExs24, true, true},
    {"Kontakt", ExportFormat::kKontakt, true, true},       {"Giga", ExportFormat::kGiga, true, false},
    {"Marquent", ExportFormat::kMarquent, true, true},
};

struct Limit {
    std::string_view text;
    int value;
};

// Both tables must run from the highest to the lowest, because OfferLimits takes the first value
// that fits as the highest.
constexpr Limit kRates[] = {{"192 KHz", 192000}, {"96 KHz", 96000}, {"88 KHz", 88200},
                            {"48 KHz", 48000},   {"44 KHz", 44100}, {"22 KHz", 22050}};
constexpr Limit kBitDepths[] = {{"24 bits", 24}, {"16 bits", 16}};

/// Offers the limits up to what was recorded, and returns their values. A choice that is not among them becomes the
/// highest.
std::vector<int> OfferLimits(XCombo& combo, std::span<const Limit> limits, int recorded, std::int32_t& choice) {
    // For a recording at 48000, the rates 48000, 44100 and 22050 are offered, and a choice of
    // 96000 is changed to 48000. The values stand in the order of the combo's items, so the index
    // that the combo reports also finds the value.
    std::vector<int> values;
    combo.Clear();
    for (const auto& [text, value] : limits) {
        if (value > recorded) continue;
        combo.AddItem(text);
        values.push_back(value);
    }
    // Nothing is offered if the recording lies below every limit. The choice then stays as it is.
    if (values.empty()) return values;
    if (std::ranges::count(values, choice) == 0) choice = values.front();
    combo.SetValue(static_cast<int>(std::ranges::find(values, choice) - values.begin()));
    return values;
}

bool HasSampleFolder(ExportFormat format) {
    // The format must be in the table, as the result of the search is used without a test. The
    // tabs are filled from the same table.
    return std::ranges::find(kFormats, format, &FormatTab::format)->sampleFolder;
}

/// "Sounds" and "~/Sounds" both lie in the home folder.
std::string AbsolutePath(std::string_view path) {
    // A path from the root stays as it is. The others are taken from the home folder and not from
    // the folder that the program was started in.
    if (path.starts_with('/')) return std::string(path);
    if (path.starts_with("~/")) path.remove_prefix(2);
    return platform::HomeFolder() + '/' + std::string(path);
}

void AddLabel(XControl& frame, int x, int y, std::string_view text, int width) {
    frame.Add<XLabel>({x, y, x + width, y + 14}, text);
}

/// What is typed counts without Enter too, as the next click is likely to be on Convert.
XEditBox* AddField(XControl& frame, XRect rect, int command, XEditBox::Format format, XJustify justify) {
    XEditBox* const box = frame.Add<XEditBox>(rect, command);
    box->SetFormat(format);
    box->SetJustify(justify);
    box->CommitOnLeave();
    return box;
}

}  // namespace

// The project in g_vlp has to exist before this window is made, since bank_ is bound to it here.
WConvert::WConvert() : XWindow(1, 1, kWindowCentered | kWindowPlain), bank_(*g_vlp) {
    SetTitle("Export");
    SetSize(600, 400);
}

WConvert::~WConvert() {
    Kill();
}

void WConvert::SetDlgTitle(std::string_view first, std::string_view second) {
    SetTitle(std::string("Export ").append(first).append(second));
}

// Layout

void WConvert::OnCreate() {
    pane_ = AddPane(*this);
    CreateProgramFrame(CreateFrame({20, 20, 240, -190}, "PROGRAMS"));
    CreateInstrumentFrame(CreateFrame({260, 20, -20, -190}, "KEY SWITCH"));
    CreateFormatFrame(CreateFrame({20, -170, -20, -50}, {}));

    progressBar_ = pane_->Add<XProgress>({20, -60, -20, -44});
    progressBar_->Hide();
    convertButton_ = pane_->Add<XButton>({-100, -30, -10, -10}, kConvert, "Convert");
    SetCancel(pane_->Add<XButton>({-200, -30, -110, -10}, kCancel, "Cancel"));
}

XControl& WConvert::CreateFrame(XRect rect, std::string_view title) {
    return *frames_.emplace_back(AddFrame(*pane_, rect, title));
}

void WConvert::CreateProgramFrame(XControl& frame) {
    programList_ = frame.Add<XProgList>({5, 20, -5, -24}, kPrograms, *g_vlp);
    frame.Add<XButton>({5, -20, 107, -5}, kSelectAll, "Select All");
    frame.Add<XButton>({113, -20, -5, -5}, kDeselectAll, "Deselect All");
}

void WConvert::CreateInstrumentFrame(XControl& frame) {
    instrumentList_ = frame.Add<XInstList>({5, 20, -5, -24}, kInstrument, *g_vlp);
    // This group, which also takes in the name and the switch key, is hidden by ShowInstrument
    // while the instrument has no programs.
    frame.Add<XButton>({5, -20, 60, -5}, kClearInstrument, "Clear")->SetGroup(kInstrumentGroup);
    nameBox_ = AddField(frame, {65, -20, -60, -5}, kInstrumentName, XEditBox::Format::kName, XJustify::kLeft);
    nameBox_->SetGroup(kInstrumentGroup);
    switchKeyBox_ = AddField(frame, {-55, -20, -5, -5}, kSwitchKey, XEditBox::Format::kNote, XJustify::kCenter);
    switchKeyBox_->SetGroup(kInstrumentGroup);
}

void WConvert::CreateFormatFrame(XControl& frame) {
    formatTabs_ = frame.Add<XTabs>({5, 9, -5, 27}, kFormat);
    formatTabs_->Center();
    // The number of the format serves as the tab's command. OnShow and SetFormat cast it back, and
    // UpdateFormats enables tabs by it, so the order of the tabs does not matter.
    for (const FormatTab& tab : kFormats) formatTabs_->AddItem(tab.name, static_cast<int>(tab.format));

    AddLabel(frame, 20, 30, "Destination folder", 160);
    folderBox_ = AddField(frame, {20, 46, -44, 62}, kFolder, XEditBox::Format::kPath, XJustify::kLeft);
    frame.Add<XButton>({-40, 46, -20, 62}, kBrowse, "...");

    AddLabel(frame, 20, 74, "Maximum Sample Rate", 160);
    rateCombo_ = frame.Add<XCombo>({20, 90, 120, 106}, kMaxRate);
    AddLabel(frame, 190, 74, "Maximum Bit Depth", 160);
    bitsCombo_ = frame.Add<XCombo>({190, 90, 290, 106}, kMaxBits);
    sampleFolderBox_ = frame.Add<XCheckBox>({360, 90, -20, 106}, kSampleFolder);
    sampleFolderBox_->SetLabel("Create sample folder");
    sampleFolderBox_->SetValue(true);
}

// Showing the project

void WConvert::OnShow() {
    const XWaitCursor busy;
    format_ = static_cast<ExportFormat>(formatTabs_->GetCommand());
    folderBox_->SetLabel(g_prefs->GetOutPath());
    ShowLimits();
    ShowInstrument();
}

void WConvert::ShowLimits() {
    const AudioSettings& audio = g_vlp->settings.audio;
    ConversionSettings& conversion = g_vlp->settings.conversion;
    // Until the user has chosen, the limits follow the project's audio settings. After that the
    // stored choice is kept, apart from what OfferLimits corrects.
    if (conversion.maxRate == ConversionSettings::kNotChosen) {
        conversion = {.maxRate = audio.sampleRate, .maxBits = audio.bits, .channels = audio.channels};
    }
    // The setting is passed by reference, so a limit that is no longer offered is replaced in the
    // project too. The returned values must be kept, as OnCommand looks the choice up in them.
    rates_ = OfferLimits(*rateCombo_, kRates, audio.sampleRate, conversion.maxRate);
    bitDepths_ = OfferLimits(*bitsCombo_, kBitDepths, audio.bits, conversion.maxBits);
}

void WConvert::ShowInstrument() {
    // The programs take one key each, from the lowest key upwards. If there are 128 keys, 4
    // programs starting at key 126 are moved down to 124, so that the last one gets key 127.
    MyInst& instrument = g_vlp->GetInstrument();
    const int members = instrument.ProgramCount();
    // The last program needs a key too.
    if (instrument.GetLoKey() + members > CMapping::kKeys) instrument.SetLoKey(CMapping::kKeys - members);

    nameBox_->SetLabel(instrument.GetName());
    switchKeyBox_->SetValue(instrument.GetLoKey());
    pane_->GroupShow(kInstrumentGroup, members > 0);
    instrumentList_->Redraw();
    // With no programs in the instrument the button stays enabled, and all the formats are
    // available.
    convertButton_->SetEnabled(members != 1);  // One program has nothing to switch to.
    UpdateFormats();
}

void WConvert::UpdateFormats() {
    // A single program in the instrument is enough to turn off the formats without key switches,
    // such as Soundfont.
    const bool switching = g_vlp->GetInstrument().ProgramCount() > 0;
    for (const FormatTab& tab : kFormats) {
        formatTabs_->EnableCommand(static_cast<int>(tab.format), tab.keySwitches || !switching);
    }
    formatTabs_->SelectFirstCommand();
    formatTabs_->Redraw();
}

// Commands

void WConvert::OnCommand(int command, int a, int /*b*/) {
    switch (command) {
        case kFormat: return SetFormat(static_cast<ExportFormat>(a));
        // The text is read from the box itself, and SetFolder then writes back the path that was
        // stored.
        case kFolder: return SetFolder(folderBox_->GetLabel());
        case kBrowse: return BrowseForFolder();
        // The argument is the position in the combo, not a rate. It fits rates_ because ShowLimits
        // fills both together.
        case kMaxRate: g_vlp->settings.conversion.maxRate = rates_[a]; return;
        case kMaxBits: g_vlp->settings.conversion.maxBits = bitDepths_[a]; return;
        case kCancel: return Close(false);
        case kConvert: return StartExport();
        case kSelectAll: return MarkAll(true);
        case kDeselectAll: return MarkAll(false);
        // Each change to the instrument ends in ShowInstrument, as the number of programs decides
        // which formats, fields and buttons can be used.
        case kClearInstrument: g_vlp->GetInstrument().Clear(); return ShowInstrument();
        case kInstrumentName: g_vlp->GetInstrument().SetName(nameBox_->GetLabel()); return ShowInstrument();
        case kSwitchKey: return SetSwitchKey(a);
        case kInstrument: return ShowInstrument();
        default: return;
    }
}

void WConvert::SetFormat(ExportFormat format) {
    format_ = format;
    HasSampleFolder(format) ? sampleFolderBox_->Show() : sampleFolderBox_->Hide();
}

bool WConvert::WantsSampleFolder() const {
    // The box keeps its tick while it is hidden, so the format has to be asked as well. When the
    // user returns to a format with a folder, the earlier choice is still there.
    return HasSampleFolder(format_) && sampleFolderBox_->IsChecked();
}

/// An empty path leaves the folder as it was.
void WConvert::SetFolder(std::string_view path) {
    // The path is made absolute before it is stored, so a typed "Sounds" comes back in the box as
    // a path in the home folder.
    if (!path.empty()) g_prefs->SetOutPath(ZekDir(AbsolutePath(path)).GetPath());
    folderBox_->SetLabel(g_prefs->GetOutPath());
}

void WConvert::BrowseForFolder() {
    CFileNav dialog(GetHandle());
    // Cancelling the dialog changes nothing. A chosen folder takes the same way as a typed one.
    if (dialog.UserSelectDir("Destination folder")) SetFolder(dialog.GetFolderPath());
}

void WConvert::MarkAll(bool marked) {
    // The mark is kept in the programs of the project and not in the list, which therefore only
    // needs to be redrawn. This takes in every program, whether or not it is scrolled into view.
    for (int index = 0; index < g_vlp->ProgramCount(); ++index) g_vlp->GetProgram(index)->SetConvert(marked);
    programList_->Redraw();
}

void WConvert::SetSwitchKey(int key) {
    // Text that is not a note leaves the key alone. ShowInstrument then puts the valid key back
    // into the box, and moves a key down that is too high for the number of programs.
    if (key != XEditBox::kNoNote) g_vlp->GetInstrument().SetLoKey(key);
    ShowInstrument();
}

}  // namespace vorlane
