#pragma once

#include <optional>

#include "app/CMyPrefs.h"
#include "audio/AudioBus.h"
#include "audio/AudioHost.h"
#include "audio/MemoPool.h"
#include "audio/MidiBus.h"
#include "project/MyProject.h"

namespace vorlane {

// What all windows share: `g_vlp->Save()`, `MemoSamp audition(*g_memory)`. They exist as long as a Globals does.

inline std::optional<MyProject> g_vlp;  ///< The open project.
inline std::optional<CMyPrefs> g_prefs;
inline std::optional<MemoPool> g_memory;
inline std::optional<AudioBus> g_bus;
inline std::optional<AudioHost> g_plug;
inline std::optional<MidiBus> g_mbus;

/// Makes the shared objects, all empty, and destroys them in reverse order, which also saves the preferences.
/// The program has one for its whole run and a test one of its own. It must outlive every window.
class Globals {
public:
    Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;
    ~Globals();
};

}  // namespace vorlane
