#pragma once

#include <memory>

#include "platform/PluginSystem.h"

namespace vorlane::platform {

/// The LV2 instruments in the standard folders, or in those of LV2_PATH, sorted by name.
std::shared_ptr<PluginSystem> MakeLv2System();

}  // namespace vorlane::platform
