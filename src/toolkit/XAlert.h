#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XWindow.h"

namespace vorlane {

class XPane;

/// A modal message: a picture on the left, a bold title, a wrapped text and a row of buttons.
///
///     XAlert alert(460, 120);
///     alert.SetBackground("warning.png");
///     alert.AddTitle(title);
///     alert.AddLabel(text);
///     alert.AddButton("Ok", -100, -10, XAlert::kDefault);
///     alert.ShowModal(GetHandle());
class XAlert : public XWindow {
public:
    /// The codes of the buttons that Escape and Enter click. Other buttons may have any other code.
    static constexpr int kCancel = 0;
    static constexpr int kDefault = 1;

    XAlert(int width, int height);

    void SetBackground(std::string_view picture);
    void AddTitle(std::string_view text);
    /// The alert grows taller when the text needs it.
    void AddLabel(std::string_view text);
    /// Negative edges count back from the right, as for any control.
    void AddButton(std::string_view text, int left, int right, int code);

    /// The title and the text, a line each.
    const std::string& GetMessage() const { return message_; }

    /// Returns the code of the button chosen. Closed in another way, it answers kDefault if there is such a button,
    /// and else the first button's code.
    int ShowModal(WindowRef parent);

private:
    void OnCommand(int command, int a, int b) override;

    XPane* pane_ = nullptr;
    std::string message_;
    std::vector<int> codes_;
    std::size_t answer_ = 0;
};

}  // namespace vorlane
