/*
 * Runs the program from OnStart through the event loop to Exit, and looks up control colours by a
 * key made from the class name. Both ways out, the end of the loop and the quit command, pass
 * through Exit.
 */
#include "toolkit/XApp.h"

#include <algorithm>

#include "platform/WindowSystem.h"
#include "toolkit/XWindow.h"
#include "toolkit/controls/XChrono.h"

namespace vorlane {

XApp::XApp() {
    current_ = this;
}

XApp::~XApp() {
    // An application object made later keeps its place as the current one.
    if (current_ == this) current_ = nullptr;
}

void XApp::Init() {
    classes_.clear();
    Chrono::SetViewer([this](const Chrono& chrono) { OpenGraph(chrono); });
    OnStart();
    platform::WindowSystem::Get().Run();
    Exit();
}

void XApp::WindowCommand(int source, int command, int parameter) {
    if (command != kQuitCommand) return OnCommand(source, command, parameter);
    Exit();
    platform::WindowSystem::Get().EndProcess();
}

void XApp::Exit() {
    // The viewer goes first, as it holds this object and would add to graphs_.
    Chrono::SetViewer({});
    graphs_.clear();
    OnExit();
}

void XApp::OpenGraph(const Chrono& chrono) {
    constexpr XPoint kPosition{30, 30};
    constexpr platform::Size kSize{1200, 800};
    XWindow& window = *graphs_.emplace_back(std::make_unique<XWindow>(kPosition.x, kPosition.y, kWindowCloseBox));
    window.SetSize(kSize.width, kSize.height);
    window.Add<XChrono>({0, 0, 0, 0})->SetChrono(&chrono);
    window.Show();
}

std::uint32_t XApp::GetClassKey(std::string_view name) {
    std::uint32_t key = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Byte i is XORed into byte i % 4, lowest first: "ABCD" gives 0x44434241, and "ABCDE"
        // gives 0x44434204, since 'A' ^ 'E' is 4. Different names can share a key, and an empty
        // name gives 0.
        key ^= std::uint32_t{static_cast<unsigned char>(name[i])} << 8 * (i % sizeof key);
    }
    return key;
}

void XApp::RegisterControl(std::string_view name) {
    classes_.push_back({.key = GetClassKey(name)});
}

void XApp::SetControlColor(kControlPart part, XColor color) {
    if (!classes_.empty()) classes_.back().colors[static_cast<std::size_t>(part)] = color;
}

std::optional<XColor> XApp::GetControlColor(std::uint32_t key, kControlPart part) const {
    const auto found = std::ranges::find(classes_, key, &ControlClass::key);
    // An unknown class and a colour that was not set both give an empty result, so the caller can
    // keep its own colour.
    if (found == classes_.end()) return std::nullopt;
    return found->colors[static_cast<std::size_t>(part)];
}

}  // namespace vorlane
