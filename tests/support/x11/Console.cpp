/*
 * Works the windows of a virtual X display over a single xcb connection. The constructor connects,
 * takes the root window of the first screen and reads the keyboard layout, on which all later key
 * input rests. Mouse and key input is faked through the XTEST extension and, like focus and size
 * changes, may stay in xcb's output buffer until a flush. Ping and RequestClose flush it, and so
 * does a query that waits for its reply. TakeAnswer later looks through the events that have come
 * in.
 */
#include "support/x11/Console.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <span>

#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace vorlane::test {
namespace {

// The property request counts in units of four bytes, so this is 1024 bytes; a longer title is cut
// off.
constexpr std::uint32_t kLongestTitleWords = 256;
// The X server sets this bit in the type of an event that a client sent: a client message, 33,
// arrives as 161.
constexpr std::uint8_t kSentByClient = 0x80;

/// Null for a window that has gone meanwhile.
template <typename Reply>
auto Own(Reply* reply) {
    // xcb allocates replies and events with malloc, so they need free and not delete.
    return std::unique_ptr<Reply, void (*)(void*)>(reply, std::free);
}

// The id is a decimal number as text. An empty DisplayWindow makes stoul throw.
xcb_window_t IdOf(const DisplayWindow& window) {
    return static_cast<xcb_window_t>(std::stoul(window.id));
}

}  // namespace

Console::Console(const VirtualDisplay& display)
    : connection_(xcb_connect(display.GetName().c_str(), nullptr)),
      root_(xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root) {
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;  // the answers to a ping are among them
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
    ReadKeyboard();
}

Console::~Console() {
    xcb_disconnect(connection_);
}

std::vector<TitledWindow> Console::GetWindows() const {
    std::vector<TitledWindow> windows;
    // The server lists children from bottom to top, which puts the frontmost window last.
    const auto tree = Own(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) return windows;

    for (const xcb_window_t id : std::span(xcb_query_tree_children(tree.get()), tree->children_len)) {
        const auto state =
            Own(xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, id), nullptr));
        // Each window takes requests of its own and may go between them. A missing reply skips
        // that window and keeps the rest.
        if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        const auto place = Own(xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, id), nullptr));
        if (!place) continue;
        // The place is relative to the parent, here the root, so it is a point of the screen.
        // Menus and tool tips set override_redirect to bypass a window manager.
        windows.push_back({{std::to_string(id), place->x, place->y, place->width, place->height},
                           GetTitle(id),
                           state->override_redirect != 0});
    }
    return windows;
}

void Console::RequestClose(const DisplayWindow& window) const {
    SendProtocol(window, "WM_DELETE_WINDOW");
}

void Console::Focus(const DisplayWindow& window) const {
    // When the focused window goes, the focus falls back to its parent.
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, IdOf(window), XCB_CURRENT_TIME);
}

void Console::Resize(const DisplayWindow& window, int width, int height) const {
    // The values must follow the order of the mask bits, width before height, at 32 bits each.
    const std::array size{width, height};
    xcb_configure_window(connection_, IdOf(window), XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size.data());
}

void Console::MoveMouse(int x, int y) const {
    // For a motion, detail 0 means that the point is absolute.
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
}

void Console::SetButton(int button, bool down) const {
    Fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button);
}

void Console::SetKey(std::uint32_t symbol, bool down) const {
    // Throws for a symbol that the layout lacks.
    const Key& key = keys_.at(symbol);
    // Shift has to be down before the key for the shifted symbol to come out. The recursion ends
    // there as long as Shift_L is itself stored as unshifted.
    if (key.shifted) SetKey(XK_Shift_L, down);
    Fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, key.code);
}

void Console::Ping(const DisplayWindow& window) const {
    SendProtocol(window, "_NET_WM_PING");
}

bool Console::TakeAnswer() const {
    bool answered = false;
    // Empties the queue without blocking. Other events are thrown away, and several answers count
    // as one.
    while (const auto event = Own(xcb_poll_for_event(connection_))) {
        if (event->response_type != (XCB_CLIENT_MESSAGE | kSentByClient)) continue;
        const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(*event);
        answered |= message.data.data32[0] == GetAtom("_NET_WM_PING");
    }
    return answered;
}

void Console::ReadKeyboard() {
    const xcb_setup_t& setup = *xcb_get_setup(connection_);
    // The usual range of 8 to 255 gives 248, which still fits the byte that the request takes.
    const auto count = static_cast<std::uint8_t>(setup.max_keycode - setup.min_keycode + 1);
    const auto request = xcb_get_keyboard_mapping(connection_, setup.min_keycode, count);
    const auto layout = Own(xcb_get_keyboard_mapping_reply(connection_, request, nullptr));
    const xcb_keysym_t* const symbols = xcb_get_keyboard_mapping_keysyms(layout.get());
    // The plain symbols go first because emplace keeps the earlier entry: a symbol that can be had
    // without Shift is stored that way, on the lowest key code that has it.
    for (const bool shifted : {false, true}) {
        for (int i = 0; i < count; ++i) {
            const Key key{static_cast<std::uint8_t>(setup.min_keycode + i), shifted};
            // The table is flat, one row per key, with the plain symbol first and the shifted one
            // next. With 7 symbols per key, key 2 has them at 14 and 15.
            keys_.emplace(symbols[i * layout->keysyms_per_keycode + shifted], key);
        }
    }
}

void Console::Fake(std::uint8_t event, int detail, int x, int y) const {
    // The time is a delay here, and XCB_CURRENT_TIME means none.
    xcb_test_fake_input(connection_, event, static_cast<std::uint8_t>(detail), XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), XCB_NONE);
}

std::uint32_t Console::GetAtom(std::string_view name) const {
    // With false the server creates a name it doesn't know yet, so the atom is valid even before
    // any program has used it. Waiting for the reply costs a round trip.
    const auto request = xcb_intern_atom(connection_, false, static_cast<std::uint16_t>(name.size()), name.data());
    const auto reply = Own(xcb_intern_atom_reply(connection_, request, nullptr));
    return reply ? reply->atom : XCB_NONE;
}

std::string Console::GetTitle(std::uint32_t window) const {
    const auto request =
        xcb_get_property(connection_, false, window, GetAtom("_NET_WM_NAME"), XCB_ATOM_ANY, 0, kLongestTitleWords);
    const auto reply = Own(xcb_get_property_reply(connection_, request, nullptr));
    if (!reply) return {};
    // The value has no closing null, so its length is passed. A window without this property gives
    // an empty title.
    return {static_cast<const char*>(xcb_get_property_value(reply.get())), reply->value_len};
}

void Console::SendProtocol(const DisplayWindow& window, std::string_view name) const {
    const xcb_window_t id = IdOf(window);
    const xcb_client_message_event_t message{.response_type = XCB_CLIENT_MESSAGE,
                                             .format = 32,
                                             .window = id,
                                             .type = GetAtom("WM_PROTOCOLS"),
                                             .data = {.data32 = {GetAtom(name), XCB_CURRENT_TIME, id}}};
    // With an empty event mask the message goes to the client that created the window.
    xcb_send_event(connection_, false, id, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Also sends the focus, size and input requests that were queued before.
    xcb_flush(connection_);
}

}  // namespace vorlane::test
