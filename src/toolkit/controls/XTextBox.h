#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "toolkit/XControl.h"

namespace vorlane {

/// Shows one line of text, or a number in a chosen form. A click sends Command(0, 0).
///
/// UI thread; after SetSafeRedraw, other threads may call SetLabel and SetValue, and then nobody may call GetLabel.
class XTextBox : public XControl {
public:
    /// How a whole number is shown.
    enum class DisplayMode {
        kFormat = 0,    ///< By the format string.
        kNoteName = 1,  ///< 60 is "C3".
        kDuration = 2,  ///< Milliseconds: "250 ms", "1.500 s".
    };

    XTextBox(XContainer& owner, XRect rect, int command = 0);

    /// These three do not redraw.
    void SetDisplayMode(DisplayMode mode);
    /// A printf format with one conversion for an int or a double, "%d" at first. Values are converted to suit it.
    void SetFormatString(std::string_view format);
    void SetJustify(XJustify justify) { justify_ = justify; }

    /// Redraws.
    void SetLabel(std::string_view text) override;
    /// These redraw unless the number is showing already. The display mode applies to whole numbers only.
    void SetValue(int value) { Display(value); }
    void SetValue(long value) { SetValue(static_cast<int>(value)); }
    void SetValue(float value) { Display(value); }
    /// Shows the first parameter of another control's command.
    virtual void OnListen(int a, int /*b*/) { SetValue(a); }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    using Number = std::variant<std::monostate, int, float>;

    void Display(Number number);
    std::string ToText(Number number) const;

    XJustify justify_ = XJustify::kCenter;

    std::mutex mutex_;  ///< Guards the label and what follows.
    DisplayMode mode_ = DisplayMode::kFormat;
    std::string format_ = "%d";
    Number shown_;
};

}  // namespace vorlane
