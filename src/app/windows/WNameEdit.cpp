/*
 * Builds the prompt, one edit field and two buttons, then runs the dialog until it is answered.
 * OnShow loads the preset into the field, so a derived class must set it before showing the
 * window. Ok closes with true only if Accepts agrees with the name as cut by GetName, so the name
 * tested is the one the caller reads.
 */
#include "app/windows/WNameEdit.h"

#include "app/windows/CommonControls.h"
#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XEditBox.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XTextBox.h"
#include "util/Text.h"

namespace vorlane {

WNameEdit::WNameEdit(std::string_view prompt, std::size_t maxBytes)
    : XWindow(1, 1, kWindowCentered | kWindowPlain), maxBytes_(maxBytes) {
    SetSize(320, 100);
    XPane* const pane = AddPane(*this);

    XTextBox* const caption = pane->Add<XTextBox>({10, 10, -10, 26});
    caption->SetTransparent();
    caption->SetTextColor(kBlack);
    caption->SetTextFont(XFont::kBold);
    caption->SetLabel(prompt);

    field_ = pane->Add<XEditBox>({10, 40, -10, 56}, kName);
    field_->SetBackColor(kWhite);
    field_->SetFramColor({127, 127, 127});
    field_->SetTextColor(kBlack);
    field_->SetJustify(XJustify::kLeft);

    SetDefault(pane->Add<XButton>({-100, -25, -10, -10}, kOk, "Ok"));
    SetCancel(pane->Add<XButton>({-200, -25, -110, -10}, kCancel, "Cancel"));
}

std::string WNameEdit::GetName() const {
    return CutText(field_->GetLabel(), maxBytes_);
}

void WNameEdit::OnShow() {
    field_->SetLabel(preset_);
    field_->StartEdit();
}

void WNameEdit::OnCommand(int command, int /*a*/, int /*b*/) {
    if (command == kCancel) {
        Close(false);
    } else if (Accepts(GetName())) {
        Close(true);
    } else {
        // A refused name keeps the dialog open and returns the user to the field.
        field_->StartEdit();
    }
}

}  // namespace vorlane
