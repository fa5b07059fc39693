/*
 * Keeps the default colours of the control classes in one table and hands them to the application
 * row by row; window backgrounds are coloured separately, per pane.
 */
#include "app/Palette.h"

#include <optional>
#include <string_view>

#include "toolkit/XApp.h"
#include "toolkit/XControl.h"

namespace vorlane {
namespace {

using namespace palette;

// An empty colour means that no call is made for that part, so the class keeps whatever the
// toolkit gives it.
struct ClassColors {
    std::string_view name;
    std::optional<XColor> back;
    std::optional<XColor> grid;
    std::optional<XColor> text;
    std::optional<XColor> frame;
};

constexpr ClassColors kClassColors[] = {
    {"XLabel", kFrameBack, kFrameGrid, kWhite, {}},
    {"XTextBox", kFieldBack, {}, kFieldText, kFieldFrame},
    {"XEditBox", kFieldBack, {}, kFieldText, kFieldFrame},
    {"XFrame", kFrameBack, kFrameGrid, {}, {}},
    {"XFader", kFrameBack, kFrameGrid, {}, {}},
    {"XCheckBox", kFrameBack, kFrameGrid, kWhite, {}},
    {"XProgress", kFrameBack, {}, kWhite, {}},
};

}  // namespace

void RegisterControlColors(XApp& app) {
    for (const auto& [name, back, grid, text, frame] : kClassColors) {
        // Must come before the colours: those calls name only a part, not the class they are for.
        app.RegisterControl(name);
        if (back) app.SetControlColor(kControlPart::kBack, *back);
        if (grid) app.SetControlColor(kControlPart::kGrid, *grid);
        if (text) app.SetControlColor(kControlPart::kText, *text);
        if (frame) app.SetControlColor(kControlPart::kFrame, *frame);
    }
}

void SetPaneColors(XControl& pane) {
    pane.SetBackColor(kPaneBack);
    pane.SetGridColor(kPaneGrid);
}

}  // namespace vorlane
