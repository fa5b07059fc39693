#include "app/windows/WIntro.h"

#include "toolkit/controls/XPicMap.h"

namespace vorlane {

WIntro::WIntro(int x, int y, int flags) : XWindow(x, y, flags) {
    SetSize(600, 428);
}

void WIntro::OnCreate() {
    auto* picture = Add<XPicMap>({0, 0, 0, 0}, kPicture);
    picture->SetPic("intro_off.png", "intro_on.png");
    picture->AddButton({304, 147, 356, 194}, kUpperButton);
    picture->AddButton({304, 200, 356, 250}, kLowerButton);
}

}  // namespace vorlane
