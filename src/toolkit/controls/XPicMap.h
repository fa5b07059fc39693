#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A picture with zones that work as push buttons and toggles. A zone that is on shows its part of a second picture.
///
/// Zones go by their own commands. A press sends Command(zone, new value); a push button sends Command(zone, 0) as
/// well when it is released.
class XPicMap : public XControl {
public:
    static constexpr int kUngrouped = 0;

    XPicMap(XContainer& owner, XRect rect, int command);

    void SetPic(std::string_view normal, std::string_view on);
    void AddButton(XRect rect, int zone);
    /// Toggles of one group are radio buttons: the one set last is disabled, the others are off and enabled.
    void AddToggle(XRect rect, int zone, int group = kUngrouped);

    void SetValue(int zone, int value);
    /// 0 when there is no such zone.
    int GetValue(int zone) const;

    using XControl::Disable;
    using XControl::Enable;
    /// A disabled zone looks the same, but ignores the mouse.
    void Enable(int zone) { EnableZone(zone, true); }
    void Disable(int zone) { EnableZone(zone, false); }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    struct t_zone {
        XRect rect;
        int command = 0;
        bool toggle = false;
        int group = kUngrouped;
        bool enabled = true;
        int value = 0;
    };

    void EnableZone(int zone, bool enabled);

    XPic normalPicture_;
    XPic onPicture_;
    std::vector<t_zone> zones_;
    std::optional<std::size_t> pressed_;
};

}  // namespace vorlane
