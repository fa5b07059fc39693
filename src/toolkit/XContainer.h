#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "toolkit/XRect.h"

namespace vorlane {

class XControl;
class XWindow;

/// What windows and controls have in common: they own controls. UI thread only.
///
///     XPane* pane = Add<XPane>({0, 0, 0, 0});
///     name_ = pane->Add<XEditBox>({10, 10, -10, 25}, kName);
///     pane->Add<XButton>({-100, -30, -10, -10}, kOk, "Ok");
class XContainer {
public:
    XContainer(const XContainer&) = delete;
    XContainer& operator=(const XContainer&) = delete;
    virtual ~XContainer();

    /// Makes a `Control(*this, rect, args...)`, which lives as long as this container and is drawn after the controls
    /// added before it.
    ///
    /// The rectangle is relative to the container's top left corner. A negative left or top, and a right or bottom of
    /// zero or less, count back from its last column or row: {0, 0, 0, 0} covers it all.
    template <class Control, class... Args>
    Control* Add(XRect rect, Args&&... args) {
        auto control = std::make_unique<Control>(*this, rect, std::forward<Args>(args)...);
        Control* const added = control.get();
        AddControl(std::move(control));
        return added;
    }

    const std::vector<std::unique_ptr<XControl>>& GetControls() const { return controls_; }

    virtual XWindow& GetWindow() = 0;
    /// In window coordinates.
    virtual XRect GetWindowRect() const = 0;

protected:
    XContainer();

    /// Asks the controls in order, until one names a control.
    template <class Question>
    XControl* FirstAnswer(Question ask) const {
        for (const auto& control : controls_) {
            if (XControl* const answer = ask(*control)) return answer;
        }
        return nullptr;
    }

    void DeleteControls();

private:
    void AddControl(std::unique_ptr<XControl> control);

    std::vector<std::unique_ptr<XControl>> controls_;
};

}  // namespace vorlane
