#pragma once

#include <QWidget>
#include <optional>

#include "platform/Window.h"
#include "platform/qt/QtCanvas.h"

namespace vorlane::platform {

/// The content area of a window: keeps the image that the toolkit draws on, and reports the mouse, the keys and drops.
class QtContent final : public QWidget {
public:
    QtContent(QWidget* parent, WindowEvents& events);

    /// Null once the window that listened is gone; the widget may outlive it by an event.
    WindowEvents* GetEvents() const { return events_; }
    /// For input that was put off until a later event: also null when a modal window has opened in between.
    WindowEvents* GetEventsUnlessBlocked() const;
    void Detach() { events_ = nullptr; }

    Canvas& BeginDrawing();
    void EndDrawing();
    void SetOutline(std::optional<Outline> outline);

private:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool /*next*/) override { return false; }  // Tab is a key like any other
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void PaintImage();
    void EndPress();

    WindowEvents* events_;
    QImage image_;
    std::optional<QtCanvas> canvas_;
    std::optional<Outline> outline_;
    Qt::MouseButton heldButton_ = Qt::NoButton;
    Point pointer_;
};

}  // namespace vorlane::platform
