/*
 * Builds a message window from one pane that holds the title, the text and the buttons, and
 * reports which button was chosen. A button's command is its position in codes_ plus one;
 * OnCommand turns it back into answer_, with which ShowModal looks up the code.
 */
#include "toolkit/XAlert.h"

#include "toolkit/controls/XButton.h"
#include "toolkit/controls/XPane.h"
#include "toolkit/controls/XText.h"
#include "toolkit/controls/XTextBox.h"

namespace vorlane {

XAlert::XAlert(int width, int height) : XWindow(0, 0, kWindowPlain | kWindowCentered) {
    SetSize(width, height);
    pane_ = Add<XPane>({0, 0, 0, 0});
    // This comes before any child is added, because a child's AttachTo reads the edges of its
    // parent at that moment.
    pane_->AttachTo(kAttachAll);
    pane_->SetBackColor({200, 200, 210});
    pane_->SetGridColor({210, 210, 220});
}

void XAlert::SetBackground(std::string_view picture) {
    pane_->SetPic(picture);
}

void XAlert::AddTitle(std::string_view text) {
    XTextBox* const title = pane_->Add<XTextBox>({100, 10, -10, 30}, 0);
    title->SetTransparent();
    title->SetTextColor(kBlack);
    title->SetJustify(XJustify::kLeft);
    title->SetTextFont(XFont::kBold);
    title->SetLabel(text);
    // The title goes in front even if the text was added first.
    message_.insert(0, std::string(text) + '\n');
}

void XAlert::AddLabel(std::string_view text) {
    XText* const label = pane_->Add<XText>({100, 35, -10, -36}, text);
    label->SetTransparent();
    label->AttachTo(kAttachAll);
    message_ += text;

    const int missing = label->GetTextHeight() - label->GetLocalRect().Height();
    if (missing <= 0) return;
    SetSize(GetWindowRect().Width(), GetWindowRect().Height() + missing);
    // The pane and the label stretch by the missing rows. Buttons already there move down with the
    // bottom edge, and the title stays.
    pane_->Resize(0, missing);
}

void XAlert::AddButton(std::string_view text, int left, int right, int code) {
    // Before the push, the size is this button's index; after it, the size is its command, which
    // is never 0, as that would send nothing.
    if (code == kDefault) answer_ = codes_.size();
    codes_.push_back(code);
    XButton* const button = pane_->Add<XButton>({left, -30, right, -10}, static_cast<int>(codes_.size()), text);
    button->AttachTo(kAttachLeft | kAttachBottom);
    if (code == kCancel) SetCancel(button);
    if (code == kDefault) SetDefault(button);
}

int XAlert::ShowModal(WindowRef parent) {
    XWindow::ShowModal(parent);
    return codes_.empty() ? kCancel : codes_[answer_];
}

void XAlert::OnCommand(int command, int /*a*/, int /*b*/) {
    if (command >= 1 && command <= std::ssize(codes_)) answer_ = command - 1;
    Close(true);
}

}  // namespace vorlane
