#include "toolkit/controls/XPicMap.h"

#include <algorithm>
#include <utility>

namespace vorlane {

XPicMap::XPicMap(XContainer& owner, XRect rect, int command) : XControl(owner, rect, command) {
    SetBackColor(kTransparent);
}

void XPicMap::SetPic(std::string_view normal, std::string_view on) {
    normalPicture_.Load(normal);
    onPicture_.Load(on);
}

void XPicMap::AddButton(XRect rect, int zone) {
    zones_.push_back({.rect = rect, .command = zone});
}

void XPicMap::AddToggle(XRect rect, int zone, int group) {
    zones_.push_back({.rect = rect, .command = zone, .toggle = true, .group = group});
}

void XPicMap::SetValue(int zone, int value) {
    const auto changed =
        std::ranges::find_if(zones_, [&](const t_zone& each) { return each.command == zone && each.value != value; });
    if (changed == zones_.end()) return;

    if (changed->group != kUngrouped) {
        for (t_zone& member : zones_) {
            if (member.group != changed->group) continue;
            member.value = 0;
            member.enabled = true;
        }
        changed->enabled = false;
    }
    changed->value = value;
    Redraw();
}

int XPicMap::GetValue(int zone) const {
    const auto found = std::ranges::find(zones_, zone, &t_zone::command);
    return found != zones_.end() ? found->value : 0;
}

void XPicMap::EnableZone(int zone, bool enabled) {
    const auto found = std::ranges::find(zones_, zone, &t_zone::command);
    if (found != zones_.end()) found->enabled = enabled;
}

void XPicMap::OnDraw(XDrawLib& lib) {
    const XRect local = GetLocalRect();
    lib.DrawPic(normalPicture_, 0, 0);
    for (const t_zone& zone : zones_) {
        if (zone.value == 0) continue;
        // A zone may reach beyond the control, and the clip would then let the picture do the same.
        lib.SetClipping({std::max(zone.rect.left, local.left), std::max(zone.rect.top, local.top),
                         std::min(zone.rect.right, local.right), std::min(zone.rect.bottom, local.bottom)});
        lib.DrawPic(onPicture_, 0, 0);
    }
}

bool XPicMap::OnMouseDown(int x, int y, int /*button*/, int /*modifiers*/) {
    const auto hit =
        std::ranges::find_if(zones_, [&](const t_zone& zone) { return zone.enabled && zone.rect.InsideRect(x, y); });
    if (hit == zones_.end()) return false;

    pressed_ = hit - zones_.begin();
    const int value = hit->value == 0 ? 1 : 0;
    SetValue(hit->command, value);
    Command(hit->command, value);
    return true;
}

void XPicMap::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {
    const std::optional<std::size_t> index = std::exchange(pressed_, std::nullopt);
    if (!index || zones_[*index].toggle) return;
    zones_[*index].value = 0;
    Redraw();
    Command(zones_[*index].command, 0);
}

}  // namespace vorlane
