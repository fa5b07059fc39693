#include "toolkit/controls/XTextBox.h"

#include "toolkit/controls/ControlSupport.h"
#include "util/NoteName.h"
#include "util/Text.h"
#include "util/Units.h"

namespace vorlane {
namespace {

/// The letters that end the conversions of a printf format, such as "d" for "%3d %%".
std::string FindConversions(std::string_view format) {
    std::string letters;
    for (std::size_t at = format.find('%'); at != format.npos; at = format.find('%', at + 1)) {
        at = format.find_first_not_of("0123456789.+-# ", at + 1);
        if (at == format.npos) return letters + '?';
        if (format[at] != '%') letters += format[at];
    }
    return letters;
}

/// Hands printf the type that the format asks for. A format that asks for anything else is shown as it is.
std::string FormatNumber(const std::string& format, double number) {
    const std::string letters = FindConversions(format);
    if (letters.size() > 1) return format;
    if (letters.find_first_not_of("diuxX") == letters.npos) return Format(format.c_str(), Truncate(number));
    if (letters.find_first_not_of("efgEFG") == letters.npos) return Format(format.c_str(), number);
    return format;
}

}  // namespace

XTextBox::XTextBox(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kFieldBackColor);
    SetTextColor(kFieldTextColor);
    SetControlClass("XTextBox");
}

void XTextBox::SetDisplayMode(DisplayMode mode) {
    const std::lock_guard lock(mutex_);
    mode_ = mode;
    shown_ = {};
}

void XTextBox::SetFormatString(std::string_view format) {
    const std::lock_guard lock(mutex_);
    format_ = format;
    shown_ = {};
}

void XTextBox::SetLabel(std::string_view text) {
    {
        const std::lock_guard lock(mutex_);
        XControl::SetLabel(text);
        shown_ = {};
    }
    Redraw();
}

void XTextBox::Display(Number number) {
    {
        const std::lock_guard lock(mutex_);
        if (number == shown_) return;
        XControl::SetLabel(ToText(number));
        shown_ = number;
    }
    Redraw();
}

std::string XTextBox::ToText(Number number) const {
    if (const float* const real = std::get_if<float>(&number)) return FormatNumber(format_, *real);

    const int value = std::get<int>(number);
    switch (mode_) {
        case DisplayMode::kNoteName: return NoteName(value);
        case DisplayMode::kDuration:
            if (value < kMillisecondsPerSecond) return Format("%d ms", value);
            return Format("%.3f s", static_cast<double>(value) / kMillisecondsPerSecond);
        default: return FormatNumber(format_, value);
    }
}

void XTextBox::OnDraw(XDrawLib& lib) {
    DrawSunkenEdge(lib, *this, GetLocalRect());

    std::unique_lock lock(mutex_);
    const std::string text = GetLabel();
    lock.unlock();

    lib.SetTextColor(GetTextColor());
    lib.SetTextJustify(justify_);
    lib.DrawText(text, GetLocalRect());
}

bool XTextBox::OnMouseDown(int /*x*/, int /*y*/, int /*button*/, int /*modifiers*/) {
    Command(0, 0);
    return false;
}

}  // namespace vorlane
