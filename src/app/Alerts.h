#pragma once

#include <initializer_list>
#include <string_view>

#include "util/XMessenger.h"

// The alerts that every window shows in the same way. All are modal over `parent`. UI thread only.

namespace vorlane {

inline constexpr std::string_view kCannotSaveProject = "Error: Cannot save this project";

/// As for XAlert::AddButton.
struct AlertButton {
    std::string_view text;
    int left = 0;
    int right = 0;
    int code = 0;
};

/// Returns the code of the button chosen.
int ShowAlert(WindowRef parent, std::string_view title, std::string_view text,
              std::initializer_list<AlertButton> buttons);

/// An alert whose one button is "Ok".
void ShowWarning(WindowRef parent, std::string_view title, std::string_view text);

/// Whether the user answers "Yes". Escape and Enter both answer "No", so nothing is lost by a slip of the hand.
[[nodiscard]] bool AskYesNo(WindowRef parent, std::string_view title, std::string_view text);

/// Saves the open project, if there is one. When that fails, it warns with the file and the reason and returns false.
bool SaveProjectOrWarn(WindowRef parent);

/// Whether this program of the open project is fully recorded. If not, it warns with the program's name.
[[nodiscard]] bool CanConvertOrWarn(WindowRef parent, int index);

}  // namespace vorlane
