#pragma once

#include <QEventLoop>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "platform/Window.h"

namespace vorlane::platform {

/// Deletes a Qt object once its event handlers, from which it may be let go, have returned.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

/// Appends an action for each item, with the item's command as its data.
void FillMenu(QMenu& menu, std::span<const MenuItem> items);

class QtWindow final : public Window {
public:
    QtWindow(WindowStyle style, WindowEvents& events);
    ~QtWindow() override;

    QWidget& GetWidget() const;
    /// Handles events until the window is hidden or destroyed.
    void RunModalLoop();

    std::uintptr_t GetNativeId() override;
    void SetTitle(std::string_view title) override;
    void SetMenuBar(std::span<const MenuItem> menus) override;
    void SetToolBar(std::string_view identifier, std::span<const ToolBarItem> items) override;
    void EnableToolBarButton(int command, bool enabled) override;
    void SetCursor(Cursor cursor) override;
    void AcceptFileDrops() override;

    void Show() override;
    void ShowModal(Window* parent) override;
    void Hide() override;
    bool IsVisible() const override;

    Rect GetContentRect() const override;
    void SetContentSize(Size size) override;
    void SetSizeLimits(Size minimum, Size maximum) override;
    Rect GetFrame() const override;
    void Move(Point topLeft) override;
    void SetFrameSize(Size size) override;

    Canvas& BeginDrawing() override;
    void EndDrawing() override;
    void Flush() override;
    void ShowOutline(const Outline& outline) override;
    void HideOutline() override;

private:
    class Frame;

    void Present(Qt::WindowModality modality);
    void Fit(QSize content);

    const bool resizable_;
    std::unique_ptr<Frame, DeleteLater> frame_;
    QSize minimum_{0, 0};
    QSize maximum_{QWIDGETSIZE_MAX / 2, QWIDGETSIZE_MAX / 2};
    QPointer<QWidget> modalParent_;
    QPointer<QEventLoop> modalLoop_;
};

}  // namespace vorlane::platform
