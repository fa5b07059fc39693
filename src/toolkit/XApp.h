#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/XColor.h"
#include "util/FourCC.h"

namespace vorlane {

class Chrono;
class XWindow;

/// The five colours of a control.
enum class kControlPart { kBack = 0, kFore = 1, kGrid = 2, kText = 3, kFrame = 4 };

/// The command that ends the program; see XWindow::Command.
inline constexpr int kQuitCommand = FourCC("quit");

/// The base of the program's one application object: runs the event loop, and keeps the colours that controls take
/// by the name of their class.
///
/// It may be a static object, but a platform::WindowSystem must exist by the time of Init. UI thread only.
class XApp {
public:
    XApp();
    XApp(const XApp&) = delete;
    XApp& operator=(const XApp&) = delete;
    virtual ~XApp();

    /// The application object made last, or null.
    static XApp* GetApp() { return current_; }

    /// Empties the colour registry, calls OnStart and handles events. Should the desktop session end, it calls OnExit
    /// and returns.
    void Init();

    /// kQuitCommand calls OnExit and ends the process; any other command goes to OnCommand.
    void WindowCommand(int source, int command, int parameter);

    /// Folds the name of a control class into four bytes.
    static std::uint32_t GetClassKey(std::string_view name);
    /// Starts the entry of a control class. Only the first entry for a class counts.
    void RegisterControl(std::string_view name);
    /// Sets a colour of the class registered last.
    void SetControlColor(kControlPart part, XColor color);
    std::optional<XColor> GetControlColor(std::uint32_t key, kControlPart part) const;

protected:
    /// Registers the colours and opens the first window.
    virtual void OnStart() = 0;
    /// The last call before the process ends. It destroys the windows, even the one that sent the quit command.
    virtual void OnExit() {}
    virtual void OnCommand(int /*source*/, int /*command*/, int /*parameter*/) {}

    /// The windows that full Chrono recorders have opened. They are destroyed before OnExit.
    const std::vector<std::unique_ptr<XWindow>>& GetGraphs() const { return graphs_; }

private:
    static constexpr std::size_t kPartCount = 5;

    struct ControlClass {
        std::uint32_t key = 0;
        std::array<std::optional<XColor>, kPartCount> colors;
    };

    void OpenGraph(const Chrono& chrono);
    void Exit();

    static inline XApp* current_ = nullptr;

    std::vector<ControlClass> classes_;
    std::vector<std::unique_ptr<XWindow>> graphs_;
};

}  // namespace vorlane
