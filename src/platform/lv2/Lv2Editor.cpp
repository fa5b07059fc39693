/*
 * Shows a plugin's own X11 editor in a floating window, with suil as its host, and keeps it in
 * step with the plugin's ports. Find picks the editor, the constructor gathers the features it is
 * offered, and Open creates it. After that Idle has to be called again and again: it passes port
 * changes to the editor, fits the window to the widget and lets the editor do its work. What the
 * user changes comes back through OnWrite. shownControls_ holds the value last exchanged for each
 * control, in either direction.
 */
#include "platform/lv2/Lv2Editor.h"

#include <cstdlib>
#include <cstring>

#include <lv2/instance-access/instance-access.h>

#include "platform/lv2/Lv2Instance.h"

namespace vorlane::platform {
namespace {

/// The protocol of a plain control value.
constexpr std::uint32_t kFloatProtocol = 0;

// Empty for a null node, and for a URI that can't be turned into a local path.
std::string PathOf(const LilvNode* uri) {
    const Owned<char, lilv_free> path(uri ? lilv_file_uri_parse(lilv_node_as_uri(uri), nullptr) : nullptr);
    return path ? path.get() : "";
}

}  // namespace

std::optional<Lv2Editor::Description> Lv2Editor::Find(Lv2World& world, const LilvPlugin* plugin) {
    const Owned<LilvUIs, lilv_uis_free> editors(lilv_plugin_get_uis(plugin));
    LILV_FOREACH(uis, i, editors.get()) {
        const LilvUI* editor = lilv_uis_get(editors.get(), i);
        // The first editor made for X11 is taken; other kinds are passed over.
        if (!lilv_ui_is_a(editor, world.Uri(LV2_UI__X11UI).get())) continue;
        return Description{lilv_node_as_uri(lilv_ui_get_uri(editor)), PathOf(lilv_ui_get_bundle_uri(editor)),
                           PathOf(lilv_ui_get_binary_uri(editor))};
    }
    return std::nullopt;
}

Lv2Editor::Lv2Editor(Lv2Instance& instrument, FloatingWindow& window)
    : instrument_(instrument),
      window_(window),
      eventProtocol_(instrument.GetWorld().Map(LV2_ATOM__eventTransfer)),
      resize_{this, OnResize},
      dataAccess_{lilv_instance_get_descriptor(instrument.GetInstance())->extension_data},
      shownControls_(instrument.GetPorts().Count()),
      display_(xcb_connect(nullptr, nullptr)),
      host_(suil_host_new(OnWrite, OnFindPort, nullptr, nullptr)) {
    instrument.AddSharedFeatures(features_);
    // The window's id itself travels in the pointer. The resize and data access features are
    // addresses of members, which must stay in place while the editor lives.
    features_.Add(LV2_UI__parent, reinterpret_cast<void*>(window.NativeId()));
    features_.Add(LV2_UI__resize, &resize_);
    features_.Add(LV2_UI__idleInterface);
    features_.Add(LV2_INSTANCE_ACCESS_URI, lilv_instance_get_handle(instrument.GetInstance()));
    features_.Add(LV2_DATA_ACCESS_URI, &dataAccess_);
}

Lv2Editor::~Lv2Editor() {
    instrument_.GetPorts().SetListening(false);
}

bool Lv2Editor::Open(const Description& description) {
    if (xcb_connection_has_error(display_.get())) return false;
    const char* plugin = lilv_node_as_uri(lilv_plugin_get_uri(instrument_.GetPlugin()));
    editor_.reset(suil_instance_new(host_.get(), this, LV2_UI__X11UI, plugin, description.uri.c_str(), LV2_UI__X11UI,
                                    description.bundlePath.c_str(), description.binaryPath.c_str(), features_.List()));
    if (!editor_) return false;

    idle_ =
        static_cast<const LV2UI_Idle_Interface*>(suil_instance_extension_data(editor_.get(), LV2_UI__idleInterface));
    // Switched on only once the editor exists, so a failed Open leaves the ports as they were.
    instrument_.GetPorts().SetListening(true);
    ShowPortChanges();
    FollowWidgetSize();
    return true;
}

bool Lv2Editor::Idle() {
    ShowPortChanges();
    FollowWidgetSize();
    // An editor returns nonzero when it has been closed, and then this is false. One without the
    // idle interface never reports that here.
    return !idle_ || idle_->idle(suil_instance_get_handle(editor_.get())) == 0;
}

void Lv2Editor::ShowPortChanges() {
    Lv2Ports& ports = instrument_.GetPorts();
    for (std::uint32_t port = 0; port < ports.Count(); ++port) {
        const float value = ports.GetControl(port);
        // Skips what the editor already shows, including values it has just set itself.
        if (!ports.IsControl(port) || shownControls_[port] == value) continue;
        shownControls_[port] = value;
        suil_instance_port_event(editor_.get(), port, sizeof value, kFloatProtocol, &value);
    }
    ports.Notifications().Drain([this](std::uint32_t port, const void* atom, std::uint32_t size) {
        suil_instance_port_event(editor_.get(), port, size, eventProtocol_, atom);
    });
}

/// Few editors tell their size, so the X server is asked.
void Lv2Editor::FollowWidgetSize() {
    // For an X11 editor the widget is no pointer to an object but the id of its window.
    const auto widget = reinterpret_cast<std::uintptr_t>(suil_instance_get_widget(editor_.get()));
    const auto request = xcb_get_geometry(display_.get(), static_cast<xcb_drawable_t>(widget));
    xcb_generic_error_t* error = nullptr;
    // Waits for the X server's answer. Taking the error here keeps it out of the connection's
    // event queue; the reply is then null, and the window keeps its size.
    const Owned<xcb_get_geometry_reply_t, std::free> geometry(xcb_get_geometry_reply(display_.get(), request, &error));
    std::free(error);
    // Idle comes here every time, so the window is touched only when the widget's size differs
    // from the last one seen.
    if (!geometry || (geometry->width == widgetWidth_ && geometry->height == widgetHeight_)) return;
    widgetWidth_ = geometry->width;
    widgetHeight_ = geometry->height;
    window_.Resize(widgetWidth_, widgetHeight_);
}

void Lv2Editor::OnWrite(void* editor, std::uint32_t port, std::uint32_t size, std::uint32_t protocol,
                        const void* data) {
    auto& self = *static_cast<Lv2Editor*>(editor);
    Lv2Ports& ports = self.instrument_.GetPorts();
    if (protocol == kFloatProtocol && size == sizeof(float) && ports.IsControl(port)) {
        float value = 0;
        // Copied bytewise, since nothing promises that the editor's data is aligned for a float.
        std::memcpy(&value, data, sizeof value);
        ports.SetControl(port, value);
        // Noted as shown, or the next ShowPortChanges would send the editor its own value back,
        // perhaps in the middle of a drag.
        self.shownControls_[port] = value;
    } else if (protocol == self.eventProtocol_ && size >= sizeof(LV2_Atom)) {
        const auto& atom = *static_cast<const LV2_Atom*>(data);
        // The atom's own size leaves out its header of 8 bytes: in a write of 24 bytes it may be
        // 16 at most. A larger one would be read past the end of the data, so it is dropped. The
        // check above for a full header keeps the subtraction from wrapping.
        if (atom.size <= size - sizeof atom) ports.SendAtom(port, atom);
    }
}

// Lets an editor that knows its ports by symbol find the index that OnWrite expects.
std::uint32_t Lv2Editor::OnFindPort(void* editor, const char* symbol) {
    const Lv2Instance& instrument = static_cast<Lv2Editor*>(editor)->instrument_;
    const OwnedNode name(lilv_new_string(instrument.GetWorld().Get(), symbol));
    const LilvPort* port = lilv_plugin_get_port_by_symbol(instrument.GetPlugin(), name.get());
    return port ? lilv_port_get_index(instrument.GetPlugin(), port) : LV2UI_INVALID_PORT_INDEX;
}

// Nonzero tells the editor that its request was refused. widgetWidth_ and widgetHeight_ stay as
// they are, so FollowWidgetSize still notices when the widget itself changes.
int Lv2Editor::OnResize(void* editor, int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    static_cast<Lv2Editor*>(editor)->window_.Resize(width, height);
    return 0;
}

}  // namespace vorlane::platform
