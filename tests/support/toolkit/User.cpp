/*
 * Turns the acts of a user into Qt events and delivers them straight to the widgets behind a
 * toolkit window. A point relative to a container is first shifted to the content widget, then
 * wrapped in a mouse or drag event and handed to sendEvent, which returns once the handler has
 * run. Menu and toolbar calls instead look up a QAction by its text and trigger it. The held mouse
 * button is state shared by the mouse functions: a press sets it, a move reports it and a release
 * clears it, so a press and its release belong together.
 */
#include "support/toolkit/User.h"

#include <QApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolBar>
#include <map>
#include <utility>

#include <gtest/gtest.h>

#include "support/WaitUntil.h"
#include "support/toolkit/QtWidgets.h"

namespace vorlane::test {
namespace {

// One for all targets, so a move over another container still reports the button pressed on the
// first.
Qt::MouseButton heldButton = Qt::NoButton;

// Adds the container's place in the window: at left 10, top 40 the point (3, 5) becomes (13, 45).
QPoint ToContent(const XContainer& target, int x, int y) {
    const XRect rect = target.GetWindowRect();
    return {rect.left + x, rect.top + y};
}

Qt::KeyboardModifiers ToQt(int modifiers) {
    Qt::KeyboardModifiers result;
    result.setFlag(Qt::ShiftModifier, modifiers & kModifierShift);
    result.setFlag(Qt::ControlModifier, modifiers & (kModifierControl | kModifierCommand));
    return result;
}

QString ToQt(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), std::ssize(text));
}

void SendMouse(XContainer& target, QEvent::Type type, int x, int y, Qt::MouseButton button, int modifiers) {
    // Asked anew for each event, because the handler of a press may hide the window; the release
    // that follows is then dropped.
    if (!target.GetWindow().IsVisible()) return;
    QWidget& content = ContentOf(target);
    const QPoint point = ToContent(target, x, y);
    // Qt expects the held buttons to include the one being pressed but not the one being released,
    // so heldButton must be up to date before this line.
    QMouseEvent event(type, point, content.mapToGlobal(point), button, heldButton, ToQt(modifiers));
    QApplication::sendEvent(&content, &event);
}

void SetFiles(QMimeData& data, const std::vector<std::string>& files) {
    QList<QUrl> urls;
    for (const std::string& file : files) {
        // An absolute path becomes a file URL. Anything else is parsed as a URL as it stands, so a
        // test can also offer something other than a local file.
        urls.append(file.starts_with('/') ? QUrl::fromLocalFile(ToQt(file)) : QUrl(ToQt(file)));
    }
    data.setUrls(urls);
}

// Qt doubles an ampersand that is meant to be seen: "Cut && Paste" is returned as "Cut & Paste". A
// single one is left in the text.
QString TextOf(const QAction& action) {
    return action.isSeparator() ? QStringLiteral("-")
                                : action.text().replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Returns the first match, enabled or not. A miss fails the test without ending it, so callers
// must cope with null.
QAction* FindAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* const action : actions) {
        if (TextOf(*action) == text) return action;
    }
    ADD_FAILURE() << "no item or button \"" << text.toStdString() << '"';
    return nullptr;
}

QAction* FindMenuItem(XWindow& window, std::string_view path) {
    QList<QAction*> actions = FrameOf(window).findChild<QMenuBar*>()->actions();
    QAction* action = nullptr;
    // Each step searches the menu that the step before it opened up. The slash always separates,
    // so an item with a slash in its text can't be reached.
    for (const QString& text : ToQt(path).split(u'/')) {
        action = FindAction(actions, text);
        if (!action) break;
        // An item without a submenu leaves an empty list, so a path that goes on below it fails
        // with the name of the next step.
        actions = action->menu() ? action->menu()->actions() : QList<QAction*>();
    }
    return action;
}

QAction* FindToolBarButton(XWindow& window, std::string_view label) {
    return FindAction(FrameOf(window).findChild<QToolBar*>()->actions(), ToQt(label));
}

void Trigger(QAction* action, int times = 1) {
    // The state is read again before each trigger, so a handler that disables its own action cuts
    // the series short. Events wait until the last trigger is done.
    for (int i = 0; i < times && action && action->isEnabled(); ++i) action->trigger();
    HandleEvents();
}

}  // namespace

void HandleEvents() {
    // Twice, because handlers put some things off until the next event.
    QApplication::processEvents();
    QApplication::processEvents();
}

bool RunUntil(const std::function<bool()>& condition) {
    return WaitUntil([&] {
        // Comes before the check, so that the condition sees the effects of events already
        // waiting.
        HandleEvents();
        return condition();
    });
}

// The mouse

void PressMouse(XContainer& target, int x, int y, int button, int modifiers) {
    // Any value other than right or middle counts as the left button.
    heldButton = button == kButtonRight ? Qt::RightButton : button == kButtonMiddle ? Qt::MiddleButton : Qt::LeftButton;
    SendMouse(target, QEvent::MouseButtonPress, x, y, heldButton, modifiers);
}

void MoveMouse(XContainer& target, int x, int y, int modifiers) {
    // A move changes no button, hence NoButton; SendMouse adds the one that is held.
    SendMouse(target, QEvent::MouseMove, x, y, Qt::NoButton, modifiers);
}

void ReleaseMouse(XContainer& target, int x, int y) {
    // The exchange clears heldButton before SendMouse reads it, and does so even when the window
    // is hidden and no event goes out.
    SendMouse(target, QEvent::MouseButtonRelease, x, y, std::exchange(heldButton, Qt::NoButton), 0);
}

void Click(XContainer& target, int x, int y, int button, int modifiers) {
    PressMouse(target, x, y, button, modifiers);
    ReleaseMouse(target, x, y);
}

void Click(XControl& control) {
    Click(control, control.GetLocalRect().Width() / 2, control.GetLocalRect().Height() / 2);
}

// The pointer jumps to the end in a single move. The modifiers go with the press and the move but
// not with the release.
void DragMouse(XContainer& target, XPoint from, XPoint to, int modifiers) {
    PressMouse(target, from.x, from.y, kButtonLeft, modifiers);
    MoveMouse(target, to.x, to.y, modifiers);
    ReleaseMouse(target, to.x, to.y);
}

// The keys

void PressKey(XWindow& window, int key, int modifiers) {
    static const std::map<int, Qt::Key> kNamedKeys{
        {kKeyEnter, Qt::Key_Return},      {kKeyTab, Qt::Key_Tab},       {kKeyEscape, Qt::Key_Escape},
        {kKeyLeft, Qt::Key_Left},         {kKeyRight, Qt::Key_Right},   {kKeyUp, Qt::Key_Up},
        {kKeyDown, Qt::Key_Down},         {kKeyDelete, Qt::Key_Delete}, {kKeyBackspace, Qt::Key_Backspace},
        {kKeyHome, Qt::Key_Home},         {kKeyEnd, Qt::Key_End},       {kKeyPageUp, Qt::Key_PageUp},
        {kKeyPageDown, Qt::Key_PageDown}, {kKeyFunction, Qt::Key_F5}};
    const auto named = kNamedKeys.find(key);
    // Named keys carry no text, and empty text is what selects the map entry below. A character is
    // sent with its text and the code of its capital: 'a' gives "a" and 65, which is Qt::Key_A.
    // Shift is not added for a capital; the caller passes it.
    const QString text = named == kNamedKeys.end() ? QString(QChar(key)) : QString();
    const int code = text.isEmpty() ? int{named->second} : int{text.front().toUpper().unicode()};
    QKeyEvent event(QEvent::KeyPress, code, ToQt(modifiers), text);
    QApplication::sendEvent(&ContentOf(window), &event);
}

void Type(XWindow& window, std::string_view text) {
    // Goes by UTF-16 units and not by bytes, so "é", two bytes in UTF-8, is one key press.
    for (const QChar character : ToQt(text)) PressKey(window, character.unicode());
}

// Files

bool DragFiles(XContainer& target, const std::vector<std::string>& files, const std::vector<XPoint>& path) {
    // The events keep only a pointer to this, which is enough because sendEvent returns after they
    // are handled.
    QMimeData data;
    SetFiles(data, files);
    // The enter event uses the first point, so the path must not be empty.
    QDragEnterEvent enter(ToContent(target, path.front().x, path.front().y), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&ContentOf(target), &enter);

    bool accepted = false;
    for (const auto [x, y] : path) {
        QDragMoveEvent move(ToContent(target, x, y), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&ContentOf(target), &move);
        // Only the last move counts: refused at the first point and accepted at the second gives
        // true. No leave event follows, so the drag is still over the window afterwards.
        accepted = move.isAccepted();
    }
    return accepted;
}

void DragFilesAway(XWindow& window) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(&ContentOf(window), &leave);
}

void DropFiles(XContainer& target, const std::vector<std::string>& files, int x, int y) {
    // A refused drag ends with a leave event and never with a drop.
    if (!DragFiles(target, files, {{x, y}})) return DragFilesAway(target.GetWindow());
    QMimeData data;
    SetFiles(data, files);
    QDropEvent drop(ToContent(target, x, y), Qt::CopyAction, &data, Qt::NoButton, {});
    QApplication::sendEvent(&ContentOf(target), &drop);
    HandleEvents();
}

// The bars and the frame

void ChooseMenuItem(XWindow& window, std::string_view path) {
    Trigger(FindMenuItem(window, path));
}

std::vector<std::string> GetMenuItems(XWindow& window, std::string_view path) {
    const QWidget* menu = FrameOf(window).findChild<QMenuBar*>();
    if (!path.empty()) {
        const QAction* const item = FindMenuItem(window, path);
        // An item without a submenu gives an empty list and no failure; a path that doesn't exist
        // gives an empty list and a failure from FindAction.
        menu = item ? item->menu() : nullptr;
    }
    if (!menu) return {};

    std::vector<std::string> texts;
    for (const QAction* action : menu->actions()) texts.push_back(TextOf(*action).toStdString());
    return texts;
}

void ClickToolBar(XWindow& window, std::string_view label, int clicks) {
    Trigger(FindToolBarButton(window, label), clicks);
}

bool IsToolBarButtonEnabled(XWindow& window, std::string_view label) {
    const QAction* const action = FindToolBarButton(window, label);
    // A missing button also gives false, but has failed the test by then.
    return action && action->isEnabled();
}

void ClickCloseBox(XWindow& window) {
    QCloseEvent event;
    // Only asks: unlike QWidget::close(), sending the event doesn't hide the frame, which is up to
    // the handler.
    QApplication::sendEvent(&FrameOf(window), &event);
}

void ResizeWindow(XWindow& window, int dx, int dy) {
    QWidget& frame = FrameOf(window);
    // The change is relative: 400 by 300 with (50, -20) becomes 450 by 280.
    frame.resize(frame.size() + QSize(dx, dy));
    HandleEvents();
}

XCursor GetCursor(XWindow& window) {
    // An override cursor holds for the whole application and hides the widget's own, so it is
    // asked first; it is null when none is set.
    const QCursor* const overriding = QApplication::overrideCursor();
    switch (overriding ? overriding->shape() : ContentOf(window).cursor().shape()) {
        case Qt::WaitCursor: return XCursor::kWait;
        case Qt::IBeamCursor: return XCursor::kIBeam;
        case Qt::CrossCursor: return XCursor::kCross;
        case Qt::DragCopyCursor: return XCursor::kPlus;
        default: return XCursor::kArrow;
    }
}

}  // namespace vorlane::test
