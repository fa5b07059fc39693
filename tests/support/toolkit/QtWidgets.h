#pragma once

#include <QWidget>

#include "toolkit/XWindow.h"

/// The way from a toolkit window to the widgets behind it.
namespace vorlane::test {

/// The window must be showing, or have been.
inline QWidget& FrameOf(XWindow& window) {
    if (!window.GetNativeWindow()) qFatal("The window \"%s\" is not on the desktop.", window.GetTitle().c_str());
    return *QWidget::find(window.GetNativeWindow()->GetNativeId());
}

inline QWidget& ContentOf(XContainer& target) {
    return *FrameOf(target.GetWindow()).focusProxy();
}

}  // namespace vorlane::test
