#pragma once

#include <memory>

#include "platform/FloatingWindow.h"

namespace vorlane::platform {

/// The FloatingWindowFactory of a QtWindowSystem. Null unless that runs on X11.
/// A window that is still open when the window system goes is asked to close first.
std::unique_ptr<FloatingWindow> MakeQtFloatingWindow(const FloatingWindowRequest& request);

}  // namespace vorlane::platform
