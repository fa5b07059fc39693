/*
 * Makes top-level X11 windows whose native id lets another connection embed its content. The close
 * button and an idle timer reach the owner through callbacks; closing only asks, and the window
 * goes when the owner destroys its QtFloatingWindow. As that may happen inside such a callback,
 * the frame is disowned and hidden at once but deleted later. Frames still open when the
 * application ends are asked to close by a post routine.
 */
#include "platform/qt/QtFloatingWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtWindow.h"

namespace vorlane::platform {
namespace {

// About 30 calls a second, as 1000 / 33 is roughly 30.
constexpr std::chrono::milliseconds kIdleInterval{33};

class Frame final : public QWindow {
public:
    explicit Frame(FloatingWindow::Events events) : events_(std::move(events)) {
        idleTimer_.callOnTimeout([this] { Tell(events_.onIdle); });
    }

    void StartIdling() { idleTimer_.start(kIdleInterval); }
    void AskToClose() { Tell(events_.onClose); }
    /// Its owner is gone, while it may still be inside one of its handlers.
    void Disown() { owned_ = false; }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Close) return QWindow::event(event);
        event->ignore();  // What is embedded must go before the window does.
        AskToClose();
        return true;
    }

private:
    void Tell(const std::function<void()>& handler) const {
        if (owned_ && handler) handler();
    }

    const FloatingWindow::Events events_;
    QTimer idleTimer_;
    bool owned_ = true;
};

/// Their owners may be global objects, which outlive Qt.
void CloseAllFrames() {
    // The handlers may destroy their windows during the loop; the pointers in this list stay
    // valid, as the frames are merely marked for deletion.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* frame = dynamic_cast<Frame*>(window)) frame->AskToClose();
    }
    // No event loop runs any more to carry out these deletions.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class QtFloatingWindow final : public FloatingWindow {
public:
    explicit QtFloatingWindow(const FloatingWindowRequest& request)
        : frame_(std::make_unique<Frame>(request.events).release()) {
        // With CustomizeWindowHint, the window gets just the title and the button that are named
        // here.
        frame_->setFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        frame_->setTransientParent(QGuiApplication::focusWindow());
        frame_->setTitle(ToQt(request.title));
        frame_->setPosition(request.left, request.top);
        Resize(request.width, request.height);
    }
    ~QtFloatingWindow() override {
        frame_->Disown();
        frame_->hide();
    }

    std::uintptr_t NativeId() override {
        const WId id = frame_->winId();
        QCursor::pos();  // A round trip: the X server must know the window before another connection names it.
        return id;
    }

    void Resize(int width, int height) override {
        // The request counts device pixels and Qt its own units: 600 by 400 at a ratio of 2 gives
        // 300 by 200.
        const QSize size = QSize(width, height) / frame_->devicePixelRatio();
        // Equal limits keep the user from resizing the window.
        frame_->setMinimumSize(size);
        frame_->setMaximumSize(size);
        frame_->resize(size);
    }

    void Show() override {
        frame_->show();
        frame_->StartIdling();
    }

private:
    std::unique_ptr<Frame, DeleteLater> frame_;
};

}  // namespace

std::unique_ptr<FloatingWindow> MakeQtFloatingWindow(const FloatingWindowRequest& request) {
    // The pointer is null before the application object exists and after it has gone.
    if (!qGuiApp || QGuiApplication::platformName() != QStringLiteral("xcb")) return nullptr;
    // Removing it first leaves a single registration, however many windows are made.
    qRemovePostRoutine(CloseAllFrames);
    qAddPostRoutine(CloseAllFrames);
    return std::make_unique<QtFloatingWindow>(request);
}

}  // namespace vorlane::platform
