/*
 * Turns Qt's mouse, key and drop events into calls of WindowEvents, and answers paint events from
 * an image kept in memory. BeginDrawing opens a canvas on that image and EndDrawing closes it and
 * schedules the repaint, so the two must come in pairs. The outline is painted over the image and
 * not into it, so that it can go without anything being drawn again. One mouse button at a time
 * counts as held, and its release is reported through EndPress. Once Detach has cleared events_,
 * input is dropped.
 */
#include "platform/qt/QtContent.h"

#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <array>
#include <cmath>
#include <utility>

namespace vorlane::platform {
namespace {

constexpr Point kOutsideWindow{-1, -1};

Point FromQt(QPointF point) {
    // Rounds down, not towards zero: -0.5 becomes -1, which is outside, where a plain cast would
    // give pixel 0.
    return {static_cast<int>(std::floor(point.x())), static_cast<int>(std::floor(point.y()))};
}

Modifiers FromQt(Qt::KeyboardModifiers modifiers) {
    return {.shift = modifiers.testFlag(Qt::ShiftModifier), .control = modifiers.testFlag(Qt::ControlModifier)};
}

MouseButton FromQt(Qt::MouseButton button) {
    if (button == Qt::RightButton) return MouseButton::kRight;
    // Other buttons, such as those at the side of a mouse, count as the left one.
    return button == Qt::MiddleButton ? MouseButton::kMiddle : MouseButton::kLeft;
}

Key KeyOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::kEnter;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the modifiers still tell the two apart.
        case Qt::Key_Backtab: return Key::kTab;
        case Qt::Key_Escape: return Key::kEscape;
        case Qt::Key_Left: return Key::kLeft;
        case Qt::Key_Right: return Key::kRight;
        case Qt::Key_Up: return Key::kUp;
        case Qt::Key_Down: return Key::kDown;
        case Qt::Key_Backspace: return Key::kBackspace;
        case Qt::Key_Delete: return Key::kDelete;
        case Qt::Key_Home: return Key::kHome;
        case Qt::Key_End: return Key::kEnd;
        case Qt::Key_PageUp: return Key::kPageUp;
        case Qt::Key_PageDown: return Key::kPageDown;
        default: return event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35 ? Key::kFunction : Key::kCharacter;
    }
}

std::string CharacterOf(const QKeyEvent& event) {
    // With Ctrl, the text of a letter is a control code.
    if (event.modifiers().testFlag(Qt::ControlModifier) && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        const char first = event.modifiers().testFlag(Qt::ShiftModifier) ? 'A' : 'a';
        // Qt numbers the letter keys in a row: for Ctrl+C, 'a' + 2 gives 'c'.
        return std::string(1, static_cast<char>(first + event.key() - Qt::Key_A));
    }
    return event.text().toStdString();
}

void PaintOutline(Canvas& canvas, const Outline& outline) {
    const auto [x, y, width, height] = outline.rect;
    // The last column inside: with x 10 and width 5, the line runs through 10 to 14.
    const int right = x + width - 1;
    const int bottom = y + height - 1;
    canvas.SetClip(outline.clip);
    canvas.DrawLines(std::array<Point, 5>{{{x, y}, {right, y}, {right, bottom}, {x, bottom}, {x, y}}}, outline.color,
                     false);
    canvas.DrawText(outline.text, outline.font, outline.baseline, outline.color);
}

}  // namespace

QtContent::QtContent(QWidget* parent, WindowEvents& events) : QWidget(parent), events_(&events) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without this, moves would arrive only while a button is down.
    setMouseTracking(true);
}

WindowEvents* QtContent::GetEventsUnlessBlocked() const {
    const QWidget* const modal = QApplication::activeModalWidget();
    // A modal window does not block itself, just the others.
    return modal && modal != window() ? nullptr : events_;
}

// Drawing

Canvas& QtContent::BeginDrawing() {
    // A whole number of device pixels for each of ours keeps lines even and text sharp on dense screens.
    const int scale = static_cast<int>(std::ceil(devicePixelRatio()));
    // An empty QImage cannot be painted on, so a widget without width or height still gets one
    // pixel.
    const QSize pixels = (size() * scale).expandedTo({1, 1});
    if (image_.size() != pixels) {
        // What was drawn survives a resize, at the top left, and the newly gained area is black
        // until it is drawn on.
        const QImage previous = std::exchange(image_, QImage(pixels, QImage::Format_RGB32));
        // Drawing goes on in the widget's units: at scale 2, a widget of 100 by 50 has an image of
        // 200 by 100, and x 99 is still in its last column.
        image_.setDevicePixelRatio(scale);
        image_.fill(Qt::black);
        QPainter(&image_).drawImage(0, 0, previous);
    }
    return canvas_.emplace(image_);
}

void QtContent::EndDrawing() {
    // Read before the reset, which destroys the canvas along with its clips.
    update(canvas_->GetTouched());
    canvas_.reset();
}

void QtContent::SetOutline(std::optional<Outline> outline) {
    // The old place is repainted as well as the new one, or a moved outline would leave a trail.
    if (outline_) update(ToQt(outline_->clip));
    outline_ = std::move(outline);
    if (outline_) update(ToQt(outline_->clip));
}

void QtContent::PaintImage() {
    QPainter painter(this);
    // Matters where the image's whole scale is not the screen's: at a ratio of 1.5, the image has
    // scale 2 and is shrunk.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, image_);
}

void QtContent::paintEvent(QPaintEvent* /*event*/) {
    PaintImage();
    if (!outline_) return;
    // PaintImage has ended its own painter by now; a widget takes one at a time.
    QtCanvas overlay(*this);
    PaintOutline(overlay, *outline_);
}

// The mouse and the keys

/// Also makes up for a release that went to a menu or to a modal window, once its loss is noticed.
void QtContent::EndPress() {
    // Cleared before the call, so that events handled inside it cannot report the same release
    // again.
    const Qt::MouseButton button = std::exchange(heldButton_, Qt::NoButton);
    if (events_ && button != Qt::NoButton) events_->MouseReleased(pointer_, FromQt(button));
}

void QtContent::mousePressEvent(QMouseEvent* event) {
    // A second button is ignored while the first is down. If the first is no longer down, its
    // release was missed, and EndPress reports that before the new press. The second press of a
    // double click comes here too, through QWidget's default handler.
    if (event->button() != heldButton_ && event->buttons().testAnyFlags(heldButton_)) return;
    EndPress();
    heldButton_ = event->button();
    pointer_ = FromQt(event->position());
    if (events_) events_->MousePressed(pointer_, FromQt(heldButton_), FromQt(event->modifiers()));
}

void QtContent::mouseMoveEvent(QMouseEvent* event) {
    // Here too a missing button means a missed release; it is reported at the last known position.
    // With no button held, EndPress does nothing.
    if (!event->buttons().testAnyFlags(heldButton_)) EndPress();
    // From the screen position: the local one lags behind when the window is being dragged along.
    pointer_ = FromQt(mapFromGlobal(event->globalPosition()));
    if (events_) events_->MouseMoved(pointer_, FromQt(event->modifiers()));
}

void QtContent::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != heldButton_) return;
    pointer_ = FromQt(event->position());
    EndPress();
}

void QtContent::leaveEvent(QEvent* /*event*/) {
    // During a press Qt keeps sending moves from outside the window, so the pointer has not left
    // as far as a drag is concerned.
    if (events_ && heldButton_ == Qt::NoButton) events_->MouseMoved(kOutsideWindow, {});
}

void QtContent::keyPressEvent(QKeyEvent* event) {
    const Key key = KeyOf(*event);
    const std::string character = CharacterOf(*event);
    // Shift alone, for one, has no text; an ignored event goes on to the parent widget.
    if (key == Key::kCharacter && character.empty()) return event->ignore();
    if (events_) events_->KeyPressed(key, character, FromQt(event->modifiers()));
}

// Drops. They are always copies: a move would have the file manager delete the files.

void QtContent::dragEnterEvent(QDragEnterEvent* event) {
    if (!events_ || !event->mimeData()->hasUrls()) return;
    events_->FilesDragged(FromQt(event->position()), DragPhase::kEnter);
    event->setDropAction(Qt::CopyAction);
    event->accept();  // or no move would follow
}

void QtContent::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    // The listener decides anew at each move whether a drop is possible at that point.
    event->setAccepted(events_ && events_->FilesDragged(FromQt(event->position()), DragPhase::kMove));
}

void QtContent::dragLeaveEvent(QDragLeaveEvent* /*event*/) {
    if (events_) events_->FilesDragged(kOutsideWindow, DragPhase::kLeave);
}

void QtContent::dropEvent(QDropEvent* event) {
    std::vector<std::string> paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();

    // Later, so that the other program need not wait while the files are read.
    const auto deliver = [this, point = FromQt(event->position()), paths] {
        // Asked on delivery, not at the drop. If a modal window has opened by then, the files are
        // dropped from consideration and the listener hears that the drag has left, as Qt sends no
        // leave event after a drop.
        if (WindowEvents* const events = GetEventsUnlessBlocked()) {
            events->FilesDropped(point, paths);
        } else if (events_) {
            events_->FilesDragged(kOutsideWindow, DragPhase::kLeave);
        }
    };
    // With this widget as the context, Qt discards the call if the widget is destroyed first.
    QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}

}  // namespace vorlane::platform
