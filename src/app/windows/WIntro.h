#pragma once

#include "toolkit/XWindow.h"

namespace vorlane {

/// A welcome picture with two buttons, which light up when pressed and have no job.
class WIntro : public XWindow {
public:
    enum CommandId : int { kUpperButton = 100, kLowerButton = 200, kPicture = 1000 };

    WIntro(int x, int y, int flags);

protected:
    void OnCreate() override;
};

}  // namespace vorlane
