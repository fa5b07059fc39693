#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/XControl.h"

namespace vorlane {

/// A row or column of equal picture buttons, which sizes itself to fit them. Indexes without a button are ignored.
///
/// A toggle sends Command(index, new state), and a push button Command(index, 0) when the mouse is released over it.
class XMultiBtn : public XControl {
public:
    XMultiBtn(XContainer& owner, XRect rect, int command);

    /// Call these before adding buttons. They are 32 by 32, one pixel apart and in a row at first.
    void SetPicSize(int width, int height, int gap);
    void SetHorizontal() { vertical_ = false; }
    void SetVertical() { vertical_ = true; }
    /// From now on a click on a button that is off turns it on, the others off, and sends Command(index, 0).
    void SetRadio() { radio_ = true; }

    void AddButton(std::string_view offPicture, std::string_view onPicture, std::string_view caption = {});
    void AddToggle(std::string_view offPicture, std::string_view onPicture, std::string_view caption = {});

    void SetValue(int index, bool on);
    bool IsOn(int index) const { return HasButton(index) && buttons_[index].on; }
    /// An inactive button ignores clicks and has a grey caption. Does not redraw.
    void SetActive(int index, bool active);

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;
    void OnMouseMove(int x, int y, int modifiers) override;
    void OnMouseUp(int x, int y, int button) override;

private:
    struct t_btn {
        XPic offPicture;
        XPic onPicture;
        std::string caption;
        bool toggle = false;
        bool on = false;
        bool active = true;
    };

    int GetCount() const { return static_cast<int>(buttons_.size()); }
    bool HasButton(int index) const { return index >= 0 && index < GetCount(); }
    void AutoResize();
    XRect GetPictureRect(int index) const;
    XRect GetHitRect(int index) const;
    std::optional<int> FindButton(int x, int y) const;
    void ChooseRadio(int index);

    std::vector<t_btn> buttons_;
    int pictureWidth_ = 32;
    int pictureHeight_ = 32;
    int gap_ = 1;
    bool vertical_ = false;
    bool radio_ = false;
    std::optional<int> pressed_;  ///< The push button that the mouse holds.
};

}  // namespace vorlane
