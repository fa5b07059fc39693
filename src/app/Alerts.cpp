/*
 * Builds the alerts of all windows from one modal box of fixed size. The warnings and the question
 * go through ShowAlert, and the two checks at the end show a warning themselves before they return
 * false, so their callers need only stop.
 */
#include "app/Alerts.h"

#include "app/Globals.h"
#include "toolkit/XAlert.h"

namespace vorlane {
namespace {

constexpr int kWidth = 460;
constexpr int kHeight = 120;

}  // namespace

int ShowAlert(WindowRef parent, std::string_view title, std::string_view text,
              std::initializer_list<AlertButton> buttons) {
    XAlert alert(kWidth, kHeight);
    alert.SetBackground("warning.png");
    alert.AddTitle(title);
    alert.AddLabel(text);
    for (const AlertButton& button : buttons) alert.AddButton(button.text, button.left, button.right, button.code);
    return alert.ShowModal(parent);
}

void ShowWarning(WindowRef parent, std::string_view title, std::string_view text) {
    ShowAlert(parent, title, text, {{"Ok", -100, -10, XAlert::kDefault}});
}

bool AskYesNo(WindowRef parent, std::string_view title, std::string_view text) {
    constexpr int kYes = 2;
    // Any code other than kYes counts as a "No", however the alert was closed.
    return ShowAlert(parent, title, text, {{"No", -100, -10, XAlert::kCancel}, {"Yes", -200, -110, kYes}}) == kYes;
}

bool SaveProjectOrWarn(WindowRef parent) {
    // Without programs there is no open project: nothing is written, and the caller may go on.
    if (g_vlp->ProgramCount() == 0 || g_vlp->Save()) return true;
    ShowWarning(parent, kCannotSaveProject, g_vlp->GetError());
    return false;
}

bool CanConvertOrWarn(WindowRef parent, int index) {
    // The program is used unchecked, so `index` must be that of an existing one.
    if (g_vlp->GetProgram(index)->CanConvert()) return true;
    ShowWarning(parent, "Cannot convert " + g_vlp->ProgramName(index), "Some samples have not been recorded");
    return false;
}

}  // namespace vorlane
