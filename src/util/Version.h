#pragma once

#include <string_view>

namespace vorlane {

/// In the title bar, in the update check and in every exported WAV file.
inline constexpr std::string_view kVersion = "Vorlane 1.0.9.17";

}  // namespace vorlane
