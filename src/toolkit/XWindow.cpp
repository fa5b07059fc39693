// A window's life, its messages, its drawing and its bars. See also XWindowInput.cpp and XWindowGeometry.cpp.

#include "toolkit/XWindow.h"

#include <algorithm>
#include <utility>

#include "toolkit/XApp.h"
#include "util/Immortal.h"
#include "util/MessageQueue.h"
#include "util/Text.h"

namespace vorlane {
namespace {

using platform::MenuItem;
using platform::WindowSystem;

constexpr std::size_t kMaxTitleBytes = 63;
constexpr XColor kBackground{232, 232, 232};
constexpr XColor kMetalBackground{190, 190, 190};

// Each window enters this list in its constructor and leaves it in its destructor, so a handle
// found here belongs to a window that still exists.
std::vector<XWindow*>& AllWindows() {
    static Immortal<std::vector<XWindow*>> windows;
    return *windows;
}

/// The address in a message is only compared, never trusted.
XControl* FindControlAt(const XContainer& container, std::intptr_t address) {
    for (const auto& control : container.GetControls()) {
        if (reinterpret_cast<std::intptr_t>(control.get()) == address) return control.get();
        if (XControl* const found = FindControlAt(*control, address)) return found;
    }
    return nullptr;
}

MenuItem MakeApplicationMenu(std::vector<MenuItem> items) {
    // Sets Quit apart from the items before it, without doubling a separator that AddMacMenuItem
    // has already put at the end.
    if (!items.empty() && items.back().kind != MenuItem::Kind::kSeparator) {
        items.push_back({.kind = MenuItem::Kind::kSeparator});
    }
    items.push_back({.text = "Quit", .command = kQuitCommand, .shortcut = 'Q'});
    return {.kind = MenuItem::Kind::kSubmenu, .text = "Vorlane", .items = std::move(items)};
}

}  // namespace

// The queue's callback holds this, so the object must stay at its address until the destructor
// detaches it.
XWindow::XWindow(int x, int y, int flags)
    : handle_(MessageQueue::Main().Attach([this](const WindowMessage& m) { Receive(m.message, m.wParam, m.lParam); })),
      flags_(flags),
      position_{x, y} {
    AllWindows().push_back(this);
}

// The order matters: first no more messages arrive and no handle finds the window, then drawLib_
// lets go of its raw pointer before native_ is destroyed.
XWindow::~XWindow() {
    MessageQueue::Main().Detach(handle_);
    std::erase(AllWindows(), this);
    drawLib_.Init(nullptr);
    native_.reset();
    DeleteControls();
}

const std::vector<XWindow*>& XWindow::GetWindows() {
    return AllWindows();
}

// Returns null once the window is gone. Code that calls out to a handler uses this to learn
// whether the window survived.
XWindow* XWindow::GetWindowFromHandle(WindowRef handle) {
    const auto found = std::ranges::find(AllWindows(), handle, &XWindow::GetHandle);
    return found == AllWindows().end() ? nullptr : *found;
}

// Showing and closing

platform::WindowStyle XWindow::GetStyle() const {
    if (HasFlag(kWindowPlain)) return {.plain = true};
    return {.floating = HasFlag(kWindowFloating),
            .resizable = HasFlag(kWindowResizable),
            .closeBox = HasFlag(kWindowCloseBox)};
}

bool XWindow::Create() {
    if (native_) return true;
    WindowSystem& system = WindowSystem::Get();
    native_ = system.CreateWindow(GetStyle(), events_);
    if (!native_) return false;

    system.WatchDescriptor(MessageQueue::Main().GetWakeUpDescriptor(), [] { MessageQueue::Main().DeliverPending(); });
    native_->SetTitle(DisplayText(title_));
    native_->SetContentSize(size_);
    if (acceptsFiles_) native_->AcceptFileDrops();
    UpdateMenuBar();
    // CloseByUser discards the native window, so Create can run again for the same object, but
    // OnCreate runs just once.
    if (!std::exchange(created_, true)) OnCreate();
    if (toolBar_) toolBar_->Show();
    ApplySizeLimits();
    Place();
    return true;
}

void XWindow::Present(bool modal) {
    modal_ = modal;
    if (Create()) {
        drawLib_.Init(native_.get());
        // Painted before it is shown, so that the window does not appear empty.
        Draw();
        if (modal) {
            const XWindow* parent = GetParentWindow();
            native_->ShowModal(parent ? parent->native_.get() : nullptr);
        } else {
            native_->Show();
        }
    }
    Redraw();  // for what OnShow sets without drawing it
    OnShow();
}

void XWindow::Show() {
    Present(false);
}

// Blocks until the modal loop ends and returns what Close recorded. The false set at the start
// stands if no Close came while the window was modal.
bool XWindow::ShowModal(WindowRef parent) {
    parent_ = parent;
    modalResult_ = false;
    Present(true);
    if (IsVisible()) WindowSystem::Get().RunModalLoop(*native_);  // unless OnShow has closed it
    modal_ = false;
    return modalResult_;
}

void XWindow::Close(bool ok) {
    // A copy, because OnClose may destroy this object, after which no member may be read.
    const WindowRef self = handle_;
    SaveWindowPosition();
    StopTimer();
    OnClose();
    if (!GetWindowFromHandle(self)) return;  // OnClose sent the quit command
    // Only the first Close of a modal run sets the result; a later one finds modal_ cleared.
    if (std::exchange(modal_, false)) modalResult_ = ok;
    // The native window is merely hidden here, and the next Show reuses it. CloseByUser goes
    // further and discards it.
    Hide();
}

void XWindow::Hide() {
    if (native_) native_->Hide();
}

/// Returns false when the window wants to stay.
bool XWindow::CloseByUser() {
    const WindowRef self = handle_;
    if (!OnCloseRequest()) return false;
    Close(true);
    // Close may have destroyed this object, so its members are touched only if the handle is still
    // known. For the same reason, true does not tell the caller that the window still exists.
    if (GetWindowFromHandle(self)) {
        position_ = GetPosition();
        drawLib_.Init(nullptr);
        native_.reset();
    }
    return true;
}

void XWindow::CloseRequested() {
    // Without a close box, a modal window treats the request as the Escape key, and other windows
    // ignore it.
    if (GetStyle().closeBox) {
        CloseByUser();
    } else if (modal_) {
        KeyDown(kKeyEscape, 0);  // window managers offer to close any window
    }
}

// Messages and commands

void XWindow::Receive(std::uint32_t message, std::intptr_t a, std::intptr_t b) {
    // Messages that arrive before the native window exists or after it is discarded are dropped.
    if (!native_) return;
    if (message != XControl::kRedrawMessage || a != XControl::kRedrawParameter) return OnMessage(message, a, b);
    if (XControl* const control = FindControlAt(*this, b)) Redraw(*control);
}

// Quit takes three steps: OnCommand sees it like any other command, CloseByUser may refuse it, and
// only then does it go to the application. Each step can destroy the window, hence the repeated
// look-up.
void XWindow::MenuCommand(int command) {
    const WindowRef self = handle_;
    OnCommand(command, 0, 0);
    if (command != kQuitCommand || !GetWindowFromHandle(self)) return;
    if (CloseByUser() && GetWindowFromHandle(self)) Command(kQuitCommand, 0);
}

void XWindow::Command(int command, int parameter) {
    if (XApp* const app = XApp::GetApp()) app->WindowCommand(0, command, parameter);
}

void XWindow::StartTimer(std::chrono::milliseconds interval) {
    // The callback holds this, so the timer must not outlive the window. Close stops it.
    timer_ = WindowSystem::Get().StartTimer(interval, [this] { OnTimer(); });
}

// Controls

void XWindow::GroupEnable(int group) {
    for (const auto& control : GetControls()) control->GroupEnable(group, true);
}

void XWindow::GroupDisable(int group) {
    for (const auto& control : GetControls()) control->GroupEnable(group, false);
}

void XWindow::GroupShow(int group) {
    for (const auto& control : GetControls()) control->GroupShow(group, true);
}

void XWindow::GroupHide(int group) {
    for (const auto& control : GetControls()) control->GroupShow(group, false);
}

void XWindow::Draw() {
    if (!drawLib_.Open()) return;
    drawLib_.SetDrawRect(GetWindowRect());
    drawLib_.FillSolidRect(GetWindowRect(), HasFlag(kWindowMetal) ? kMetalBackground : kBackground);
    // Controls are painted over the background in list order, so a later one covers an earlier one
    // where they overlap.
    for (const auto& control : GetControls()) control->Draw(drawLib_, true);
    drawLib_.Close();
}

void XWindow::Redraw() {
    // Captures the handle and not this, because the window may be gone by the time the call runs.
    WindowSystem::Get().CallLater([handle = handle_] {
        if (XWindow* const window = GetWindowFromHandle(handle)) window->Draw();
    });
}

// Paints the control alone, without the window background beneath it. Nothing happens if it is
// hidden or no pass can be opened.
void XWindow::Redraw(XControl& control) {
    if (!control.IsVisible() || !drawLib_.Open()) return;
    control.Draw(drawLib_, true);
    drawLib_.Close();
}

// The desktop

void XWindow::SetTitle(std::string_view title) {
    // Kept even without a native window; Create applies it later.
    title_ = CutText(title, kMaxTitleBytes);
    if (native_) native_->SetTitle(DisplayText(title_));
}

void XWindow::SetCursor(XCursor cursor) {
    if (native_) native_->SetCursor(cursor);
}

void XWindow::OpenUrl(const std::string& url, std::function<void()> failed) {
    WindowSystem::Get().OpenUrl(url, std::move(failed));
}

void XWindow::EnableDropFile() {
    // Remembered because every native window that Create makes has to be told again.
    acceptsFiles_ = true;
    if (native_) native_->AcceptFileDrops();
}

void XWindow::AddMacMenuItem(std::string_view text, int command, bool separatorAfter) {
    // Makes sure that applicationMenu_ exists before it is used.
    CreateMenuBar();
    applicationMenu_->AddMenuItem(text, command);
    if (separatorAfter) applicationMenu_->AddMenuSeparator();
}

StdMenu* XWindow::CreateMenuBar() {
    if (!menuBar_) {
        // Has to exist before menuBar_, because UpdateMenuBar checks only menuBar_ and then reads
        // both.
        applicationMenu_ = std::make_unique<StdMenu>([this] { UpdateMenuBar(); });
        menuBar_ = std::make_unique<StdMenu>([this] { UpdateMenuBar(); });
        UpdateMenuBar();
    }
    return menuBar_.get();
}

// Hands over the whole bar afresh after each change, with the application menu first. Before
// Create it does nothing; Create calls it again.
void XWindow::UpdateMenuBar() {
    if (!native_ || !menuBar_) return;
    std::vector<MenuItem> menus = menuBar_->GetItems();
    menus.insert(menus.begin(), MakeApplicationMenu(applicationMenu_->GetItems()));
    native_->SetMenuBar(menus);
}

// The window keeps ownership, and later calls return the same tool bar.
StdToolBar* XWindow::CreateToolBar() {
    if (!toolBar_) toolBar_ = std::make_unique<StdToolBar>(*this);
    return toolBar_.get();
}

}  // namespace vorlane
