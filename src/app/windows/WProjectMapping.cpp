// The MAPPING frame of the settings window.

#include <algorithm>

#include "app/Globals.h"
#include "app/MainMessages.h"
#include "app/MappingRules.h"
#include "app/windows/WMapEdit.h"
#include "app/windows/WProject.h"
#include "toolkit/controls/XCombo.h"
#include "toolkit/controls/XFader.h"
#include "toolkit/controls/XTable.h"
#include "toolkit/controls/XTextBox.h"
#include "toolkit/controls/XToggle.h"
#include "util/NoteName.h"

namespace vorlane {
namespace {

// Turns what the user does in the mapping frame into changes to the shared mapping_, and tells the
// parent window which part changed. Commands enter through OnMappingCommand and struck keys
// through Learn, and both change the key range by way of SetKeyRange. The faders hold the current
// pattern, offset, velocity count and curve: UpdateNotes and UpdateVelos read them back, so a new
// value must be in its fader before either is called.
struct ParamRange {
    WProject::CommandId id;
    int minimum;
    int maximum;
    int initial;
};

// The initial 0 of the two key rows is only a placeholder, since ShowMapping replaces it with the
// mapping's own range.
constexpr ParamRange kParamRanges[] = {
    {WProject::kLowestNote, 0, CMapping::kKeys - 1, 0},
    {WProject::kHighestNote, 0, CMapping::kKeys - 1, 0},
    {WProject::kNotePattern, kAllNotesPattern, kMajorPattern, kAllNotesPattern},
    {WProject::kNoteOffset, 0, kKeysPerOctave - 1, 0},
    {WProject::kVelocityCount, 1, 32, 4},
    {WProject::kVelocityCurve, 0, 100, 80},
};

}  // namespace

int WProject::GetValue(CommandId id) {
    return GetParam(id).fader->GetValueInt();
}

void WProject::SetParam(CommandId id, int value) {
    const Param& param = GetParam(id);
    param.fader->SetValue(value);
    id == kNotePattern ? param.text->SetLabel(NotePatternName(value)) : param.text->SetValue(value);
}

/// A mapping that has notes is left as it is. An empty one gets what the quick editor starts with.
void WProject::ShowMapping() {
    for (const auto& [id, minimum, maximum, initial] : kParamRanges) {
        GetParam(id).fader->SetRange(minimum, maximum);
        SetParam(id, initial);
    }
    // Must follow the loop, which has just set both key faders to 0.
    ShowKeyRange();
    if (mapping_->NoteCount() > 0) {
        GetParam(kNotePattern).text->SetLabel("All notes");
        modeCombo_->SetLabel("Custom mapping");
        SetMappingMode(MappingMode::kCustom);
    } else {
        modeCombo_->SetValue(static_cast<int>(MappingMode::kQuickEditor));
        SetMappingMode(MappingMode::kQuickEditor);
        // These two rewrite the mapping's cells, so they run only when it has no notes to lose.
        UpdateNotes();
        UpdateVelos();
    }
}

void WProject::OnMappingCommand(int command, int value) {
    const int low = mapping_->GetLoKey();
    const int high = mapping_->GetHiKey();
    switch (command) {
        case kMappingMode: return SetMappingMode(static_cast<MappingMode>(value));
        case kTemplates: return ApplyTemplate(value);
        case kSaveTemplate: return SaveTemplate();
        // Each end stops at the other. With a range of 36 to 60, asking for 72 as the lowest note
        // gives 60 to 60, not a range turned inside out.
        case kLowestNote: return SetKeyRange(std::min(value, high), high);
        case kHighestNote: return SetKeyRange(low, std::max(value, low));
        case kNotePattern:
        case kNoteOffset: SetParam(static_cast<CommandId>(command), value); return UpdateNotes();
        case kVelocityCount: SetParam(kVelocityCount, value); return UpdateVelos();
        case kVelocityCurve:
            SetParam(kVelocityCurve, value);
            UpdateVelos();
            return TellParent(true, true);
        case kLearnLowest: return ArmLearning(value != 0 ? std::optional(kLowestNote) : std::nullopt);
        case kLearnHighest: return ArmLearning(value != 0 ? std::optional(kHighestNote) : std::nullopt);
        default: return;
    }
}

void WProject::SetMappingMode(MappingMode mode) {
    const bool templates = mode == MappingMode::kTemplate;
    if (templates) {
        // The key range controls are about to be hidden. If learning stayed armed, the next key
        // struck would still change the range.
        ArmLearning(std::nullopt);
        DisplayTemplates();
    }
    pane_->GroupShow(kKeyRangeGroup, !templates);
    pane_->GroupShow(kQuickEditorGroup, mode == MappingMode::kQuickEditor);
    pane_->GroupShow(kTemplateGroup, templates);
}

void WProject::DisplayTemplates() {
    templateTable_->DeleteAllLines();
    // Each line carries its template's index as its value, which ApplyTemplate reads back.
    for (int index = 0; index < g_prefs->templates.Size(); ++index) {
        templateTable_->AddLine(g_prefs->templates.GetName(index), index);
    }
    templateTable_->Redraw();
}

void WProject::ApplyTemplate(int line) {
    const int index = templateTable_->GetLineIndex(line);
    if (index == kNone) return;
    *mapping_ = g_prefs->templates.GetData(index);
    // The cells were replaced as a whole, so the ranges are brought up to date before ShowKeyRange
    // reads them.
    mapping_->UpdateKeyRange();
    mapping_->UpdateVelRange();
    ShowKeyRange();
    TellParent(true, true);
}

void WProject::SaveTemplate() {
    WMapEdit dialog;
    if (dialog.ShowModal(GetHandle())) g_prefs->templates.Add(dialog.GetMapName(), *mapping_);
}

void WProject::ShowKeyRange() {
    SetParam(kLowestNote, mapping_->GetLoKey());
    SetParam(kHighestNote, mapping_->GetHiKey());
}

// Expects low not to be above high: OnMappingCommand clamps for that and Learn checks it. The
// mapping is set first because ShowKeyRange shows the mapping's range, not these arguments.
void WProject::SetKeyRange(int low, int high) {
    mapping_->SetKeyRange(low, high);
    ShowKeyRange();
    UpdateNotes();
}

void WProject::UpdateNotes() {
    SelectNotes(*mapping_, GetValue(kNotePattern), GetValue(kNoteOffset));
    TellParent(true, false);
}

void WProject::UpdateVelos() {
    SelectVelocities(*mapping_, GetValue(kVelocityCount), GetParam(kVelocityCurve).fader->GetValueNorm());
    TellParent(false, true);
}

void WProject::ArmLearning(std::optional<CommandId> target) {
    learnTarget_ = target;
    // Sets both buttons, so arming one releases the other. An empty target equals neither id and
    // releases both.
    for (const CommandId id : {kLowestNote, kHighestNote}) GetParam(id).learn->SetValue(target == id ? 1 : 0);
}

/// A key beyond the other end of the range is ignored, and the next one is waited for.
void WProject::Learn(int key) {
    if (!learnTarget_) return;
    // Only the learned end takes the key. Learning the lowest note of 36 to 60, key 40 gives 40 to
    // 60, while key 72 would give 72 to 60 and is dropped with learning still armed.
    const int low = learnTarget_ == kLowestNote ? key : mapping_->GetLoKey();
    const int high = learnTarget_ == kHighestNote ? key : mapping_->GetHiKey();
    if (low > high) return;
    ArmLearning(std::nullopt);
    SetKeyRange(low, high);
}

void WProject::TellParent(bool keys, bool velocities) const {
    // Posted, so this returns before the parent has acted. The message carries only the two flags,
    // not the mapping.
    PostWindowMsg(GetParentHandle(), kMainMappingChanged, keys, velocities);
}

}  // namespace vorlane
