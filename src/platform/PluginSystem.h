#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/FloatingWindow.h"

namespace vorlane::platform {

/// The most that one call of PluginInstance::Render takes. Some instruments discard events beyond a few dozen.
inline constexpr int kMaxRenderFrames = 1024;
inline constexpr int kMaxRenderEvents = 32;

/// A three-byte MIDI message.
using PluginEvent = std::array<std::uint8_t, 3>;

struct PluginInfo {
    std::string name;  ///< Short, unique and stable: see ShortNames.h.
    std::string id;
};

/// An instrument's own editor, embedded in a window. UI thread only; it must go before its instrument and window.
class PluginEditor {
public:
    virtual ~PluginEditor() = default;

    /// Lets the editor handle its events and draw. False once it wants to be closed.
    [[nodiscard]] virtual bool Idle() = 0;
};

/// A running instrument. Render belongs to the audio thread, the rest to the UI thread.
class PluginInstance {
public:
    virtual ~PluginInstance() = default;

    /// Plays the events at the start of the block and fills both sides, which are of one length.
    virtual void Render(std::span<const PluginEvent> events, std::span<float> left, std::span<float> right) = 0;

    /// Takes over the sound that was set up in another instance of the same instrument. Neither may be rendering.
    virtual void CopySettings(PluginInstance& other) = 0;

    virtual bool HasEditor() const = 0;

    /// Embeds the editor and sizes the window to it. Null on failure.
    virtual std::unique_ptr<PluginEditor> OpenEditor(FloatingWindow& window) = 0;
};

/// The instrument plug-ins installed on the machine. UI thread only; it must outlive its instances.
class PluginSystem {
public:
    virtual ~PluginSystem() = default;

    virtual std::vector<PluginInfo> ListInstruments() = 0;

    /// Null on failure.
    virtual std::unique_ptr<PluginInstance> Instantiate(const std::string& id, int sampleRate) = 0;
};

}  // namespace vorlane::platform
