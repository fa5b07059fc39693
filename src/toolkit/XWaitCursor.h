#pragma once

#include "platform/WindowSystem.h"

namespace vorlane {

/// Shows the busy cursor for the length of a scope. They do not nest: the first to end brings the arrow back.
class XWaitCursor {
public:
    XWaitCursor() { platform::WindowSystem::Get().SetBusy(true); }
    XWaitCursor(const XWaitCursor&) = delete;
    XWaitCursor& operator=(const XWaitCursor&) = delete;
    ~XWaitCursor() { platform::WindowSystem::Get().SetBusy(false); }
};

}  // namespace vorlane
