/*
 * Declares the X11 editor of one Lv2Instance, embedded in a FloatingWindow through suil.
 * Lv2Instance::OpenEditor gets a Description from Find, constructs the editor, then calls Open,
 * and drops the object if that fails. The editor keeps references to the instrument and the
 * window, so both must outlive it.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <lv2/data-access/data-access.h>
#include <lv2/ui/ui.h>
#include <suil/suil.h>
#include <xcb/xcb.h>

#include "platform/PluginSystem.h"
#include "platform/lv2/Lv2Features.h"
#include "platform/lv2/Lv2World.h"

namespace vorlane::platform {

class Lv2Instance;

/// An instrument's X11 editor inside our window.
class Lv2Editor : public PluginEditor {
public:
    struct Description {
        std::string uri;
        std::string bundlePath;
        std::string binaryPath;
    };

    /// Editors for other toolkits do not count: a second toolkit cannot share the process with ours.
    static std::optional<Description> Find(Lv2World& world, const LilvPlugin* plugin);

    Lv2Editor(Lv2Instance& instrument, FloatingWindow& window);
    ~Lv2Editor() override;

    [[nodiscard]] bool Open(const Description& description);
    bool Idle() override;

private:
    // Static, because suil and LV2 call through plain C function pointers; the first argument
    // brings the editor back.
    static void OnWrite(void* editor, std::uint32_t port, std::uint32_t size, std::uint32_t protocol, const void* data);
    static std::uint32_t OnFindPort(void* editor, const char* symbol);
    static int OnResize(void* editor, int width, int height);

    void ShowPortChanges();
    void FollowWidgetSize();

    Lv2Instance& instrument_;
    FloatingWindow& window_;
    const LV2_URID eventProtocol_;

    LV2UI_Resize resize_;
    LV2_Extension_Data_Feature dataAccess_;
    Lv2Features features_;
    std::vector<std::optional<float>> shownControls_;
    int widgetWidth_ = 0;
    int widgetHeight_ = 0;

    // Members die in reverse order: the suil instance first, then its host, then the X connection,
    // while features_ and the structs above still exist.
    Owned<xcb_connection_t, xcb_disconnect> display_;
    Owned<SuilHost, suil_host_free> host_;
    Owned<SuilInstance, suil_instance_free> editor_;
    const LV2UI_Idle_Interface* idle_ = nullptr;
};

}  // namespace vorlane::platform
