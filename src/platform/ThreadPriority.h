#pragma once

namespace vorlane::platform {

/// Asks for real-time scheduling of the calling thread. A user who may not have it keeps the ordinary kind.
void RequestThreadPriority(int priority);

}  // namespace vorlane::platform
