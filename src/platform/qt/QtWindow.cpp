/*
 * Builds a window from one frame widget that stacks a menu bar, a toolbar and the content without
 * a Qt layout. Callers mostly give sizes for the content; Fit adds the height of the bars and has
 * to run after a change to them. Resizing and closing are reported to WindowEvents at once,
 * commands through the event queue. A close request leaves the window open until its owner acts.
 * The frame outlives the QtWindow by a while, so the destructor first cuts it off from the
 * listener.
 */
#include "platform/qt/QtWindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

#include "platform/qt/QtContent.h"

namespace vorlane::platform {
namespace {

constexpr QSize kToolBarIconSize{24, 24};

Qt::WindowFlags FlagsOf(WindowStyle style) {
    // Plain wins over the other styles: no title, no buttons.
    if (style.plain) return Qt::Dialog | Qt::FramelessWindowHint;
    // Floating comes before resizable, so a window with both is a tool window that can still be
    // resized.
    Qt::WindowFlags flags = style.floating ? Qt::Tool : style.resizable ? Qt::Window : Qt::Dialog;
    // CustomizeWindowHint turns off Qt's default buttons; those wanted are added one by one below.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style.resizable) flags |= Qt::WindowMinMaxButtonsHint;
    if (style.closeBox) flags |= Qt::WindowCloseButtonHint;
    return flags;
}

Qt::CursorShape ShapeOf(Cursor cursor) {
    switch (cursor) {
        case Cursor::kWait: return Qt::WaitCursor;
        case Cursor::kIBeam: return Qt::IBeamCursor;
        case Cursor::kCross: return Qt::CrossCursor;
        case Cursor::kPlus: return Qt::DragCopyCursor;
        case Cursor::kArrow: break;
    }
    return Qt::ArrowCursor;
}

/// In a menu, an ampersand would mark an access key, and a tab the shortcut.
QString Literally(std::string_view text) {
    // "R&D" becomes "R&&D", which Qt shows as "R&D".
    return ToQt(text).replace(u'&', QStringLiteral("&&")).replace(u'\t', u' ');
}

}  // namespace

void FillMenu(QMenu& menu, std::span<const MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::kSeparator) {
            menu.addSeparator();
        } else if (item.kind == MenuItem::Kind::kSubmenu) {
            QMenu* const submenu = menu.addMenu(Literally(item.text));
            FillMenu(*submenu, item.items);
            // An empty submenu stays in sight but cannot be opened.
            submenu->setEnabled(!item.items.empty());
        } else {
            QAction* const action = menu.addAction(Literally(item.text));
            action->setData(item.command);
            // Qt's codes for capital letters and digits are their ASCII codes, so 'S' gives
            // Ctrl+S. Zero means no shortcut.
            if (item.shortcut != 0) action->setShortcut(Qt::CTRL | static_cast<Qt::Key>(item.shortcut));
        }
    }
}

/// The top-level widget: the menu bar, the toolbar and the content, from top to bottom. An empty bar is hidden.
class QtWindow::Frame final : public QWidget {
public:
    Frame(WindowStyle style, WindowEvents& events) : QWidget(nullptr, FlagsOf(style)), content(this, events) {
        // Focus given to the frame goes on to the content, which handles the keys.
        setFocusProxy(&content);
        // Keeps the bar inside the window, where HeightOf counts it, even on desktops with a
        // shared menu bar.
        menuBar.setNativeMenuBar(false);
        menuBar.hide();
        toolBar.setIconSize(kToolBarIconSize);
        toolBar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolBar.hide();
        connect(&menuBar, &QMenuBar::triggered, this, &Frame::Report);
        connect(&toolBar, &QToolBar::actionTriggered, this, &Frame::Report);
    }

    int GetBarsHeight() const { return HeightOf(menuBar) + HeightOf(toolBar); }

    void Arrange() {
        menuBar.setGeometry(0, 0, width(), HeightOf(menuBar));
        toolBar.setGeometry(0, HeightOf(menuBar), width(), HeightOf(toolBar));
        // The content gets what is left: with bars of 22 and 50 in a frame 400 high, it starts at
        // 72 and is 328 high.
        content.setGeometry(0, GetBarsHeight(), width(), height() - GetBarsHeight());
    }

    QMenuBar menuBar{this};
    QToolBar toolBar{this};
    QtContent content;

private:
    // Asks isHidden, not isVisible: the latter is false for both bars as long as the frame itself
    // is not shown, and sizes set before showing would leave them out.
    static int HeightOf(const QWidget& bar) { return bar.isHidden() ? 0 : bar.sizeHint().height(); }

    /// Waits until the menu has closed and the button has come up, as the command may replace them.
    void Report(const QAction* action) {
        // The command is copied now, since the action may be deleted before the call is delivered.
        const auto report = [this, command = action->data().toInt()] {
            if (WindowEvents* const events = content.GetEventsUnlessBlocked()) events->CommandChosen(command);
        };
        QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
    }

    void resizeEvent(QResizeEvent* /*event*/) override {
        // Comes first, so that the listener already finds the content at its new size.
        Arrange();
        if (WindowEvents* const events = content.GetEvents()) events->Resized();
    }

    void closeEvent(QCloseEvent* event) override {
        // Accepting would hide the window; whether it goes is for the listener to decide.
        event->ignore();
        if (WindowEvents* const events = content.GetEvents()) events->CloseRequested();
    }
};

// The pointer is released from make_unique because frame_ has another deleter, DeleteLater.
QtWindow::QtWindow(WindowStyle style, WindowEvents& events)
    : resizable_(style.resizable), frame_(std::make_unique<Frame>(style, events).release()) {}

QtWindow::~QtWindow() {
    // Before hiding, so that no event which that causes reaches the listener. Hiding comes now
    // because the deletion waits for the event loop.
    frame_->content.Detach();
    Hide();
}

QWidget& QtWindow::GetWidget() const {
    return *frame_;
}

std::uintptr_t QtWindow::GetNativeId() {
    return frame_->winId();
}

void QtWindow::SetTitle(std::string_view title) {
    frame_->setWindowTitle(ToQt(title));
}

void QtWindow::SetCursor(Cursor cursor) {
    frame_->content.setCursor(ShapeOf(cursor));
}

void QtWindow::AcceptFileDrops() {
    frame_->content.setAcceptDrops(true);
}

// The bars

void QtWindow::SetMenuBar(std::span<const MenuItem> menus) {
    QMenuBar& bar = frame_->menuBar;
    // Clearing the bar removes the actions but not their menus, which would pile up as its
    // children. The loop must run first, while the actions still lead to them.
    for (const QAction* action : bar.actions()) action->menu()->deleteLater();
    bar.clear();
    for (const MenuItem& menu : menus) FillMenu(*bar.addMenu(Literally(menu.text)), menu.items);
    bar.setHidden(menus.empty());
    // The content keeps its size and the frame changes: for a content 300 high, a new bar of 22
    // takes the frame from 300 to 322.
    Fit(frame_->content.size());
}

void QtWindow::SetToolBar(std::string_view identifier, std::span<const ToolBarItem> items) {
    QToolBar& bar = frame_->toolBar;
    bar.setObjectName(ToQt(identifier));
    bar.clear();
    for (const ToolBarItem& item : items) {
        if (item.separator) {
            bar.addSeparator();
            continue;
        }
        const QIcon icon(QPixmap(QFile::decodeName(item.picturePath.c_str())));
        QAction* const action = bar.addAction(icon, Literally(item.label));
        action->setObjectName(ToQt(item.identifier));
        action->setData(item.command);
        action->setEnabled(item.enabled);
    }
    bar.setHidden(items.empty());
    Fit(frame_->content.size());
}

void QtWindow::EnableToolBarButton(int command, bool enabled) {
    for (QAction* const action : frame_->toolBar.actions()) {
        // Goes on after a match, as several buttons may share a command.
        if (action->data() == command) action->setEnabled(enabled);
    }
}

// Showing

void QtWindow::Present(Qt::WindowModality modality) {
    if (frame_->windowModality() != modality) frame_->hide();  // modality is taken up on showing
    frame_->setWindowModality(modality);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
    frame_->content.setFocus();
}

void QtWindow::Show() {
    Present(Qt::NonModal);
}

void QtWindow::ShowModal(Window* parent) {
    modalParent_ = parent ? &static_cast<QtWindow*>(parent)->GetWidget() : nullptr;
    // Until the native window exists, windowHandle() returns null.
    frame_->createWinId();
    frame_->windowHandle()->setTransientParent(modalParent_ ? modalParent_->windowHandle() : nullptr);
    Present(Qt::ApplicationModal);
}

void QtWindow::RunModalLoop() {
    QEventLoop loop;
    // A QPointer, so it turns null when the loop, a local object, is gone; a later Hide then has
    // nothing to quit.
    modalLoop_ = &loop;
    loop.exec();  // this object may be gone afterwards
}

void QtWindow::Hide() {
    // Comes before the check for visibility, so that the loop ends even if the window is already
    // hidden.
    if (modalLoop_) modalLoop_->quit();
    if (!IsVisible()) return;
    frame_->hide();
    // The pointer is null if the parent has been destroyed in the meantime.
    if (modalParent_ && modalParent_->isVisible()) modalParent_->activateWindow();
}

bool QtWindow::IsVisible() const {
    return frame_->isVisible();
}

// Geometry

/// Makes the frame the size that leaves this much for the content, below the bars as they are now.
void QtWindow::Fit(QSize content) {
    const QSize bars(0, frame_->GetBarsHeight());
    if (resizable_) {
        // The limits hold for the user; the program may start outside them.
        frame_->setMinimumSize(minimum_.boundedTo(content) + bars);
        // For a maximum width of 800 and a content of 900, the limit becomes 900; otherwise Qt
        // would cut the new size to 800.
        frame_->setMaximumSize(maximum_.expandedTo(content) + bars);
        frame_->resize(content + bars);
    } else {
        frame_->setFixedSize(content + bars);
    }
    frame_->Arrange();  // a hidden widget hears of its new size only when it is shown
}

Rect QtWindow::GetContentRect() const {
    const QPoint origin = frame_->content.mapToGlobal(QPoint());
    return {origin.x(), origin.y(), frame_->content.width(), frame_->content.height()};
}

void QtWindow::SetContentSize(Size size) {
    Fit(QSize(size.width, size.height).expandedTo({1, 1}));
}

void QtWindow::SetSizeLimits(Size minimum, Size maximum) {
    minimum_ = {minimum.width, minimum.height};
    maximum_ = {maximum.width, maximum.height};
    Fit(frame_->content.size());
}

Rect QtWindow::GetFrame() const {
    // As in QWidget, the position includes the window manager's border, while the size does not.
    return {frame_->x(), frame_->y(), frame_->width(), frame_->height()};
}

void QtWindow::Move(Point topLeft) {
    frame_->move(ToQt(topLeft));
}

void QtWindow::SetFrameSize(Size size) {
    frame_->resize(size.width, size.height);
    // Needed for a hidden window, as in Fit. The size here includes the bars, and the limits set
    // by Fit apply.
    frame_->Arrange();
}

// Drawing

Canvas& QtWindow::BeginDrawing() {
    return frame_->content.BeginDrawing();
}

void QtWindow::EndDrawing() {
    frame_->content.EndDrawing();
}

void QtWindow::Flush() {
    // Paints before returning, where update() would wait for the event loop.
    frame_->content.repaint();
}

void QtWindow::ShowOutline(const Outline& outline) {
    frame_->content.SetOutline(outline);
}

void QtWindow::HideOutline() {
    frame_->content.SetOutline(std::nullopt);
}

}  // namespace vorlane::platform
