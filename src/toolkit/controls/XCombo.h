#pragma once

#include <string_view>

#include "toolkit/XControl.h"
#include "toolkit/controls/XMenu.h"

namespace vorlane {

/// A drop-down list. Choosing an item sends Command(index, 0); separators count in the indexes.
class XCombo : public XControl {
public:
    /// The value while no item is selected and the label shows.
    static constexpr int kNoItem = -1;

    XCombo(XContainer& owner, XRect rect, int command);

    void AddItem(std::string_view text) { menu_.AddItem(text); }
    void AddSeparator() { menu_.AddSeparator(); }
    /// Removes the items and leaves the value alone.
    void Clear() { menu_.Clear(); }

    /// An index beyond the last item shows nothing.
    void SetValue(int index);
    int GetValue() const { return value_; }
    /// Shows a text of its own in place of an item, and redraws.
    void SetLabel(std::string_view text) override;
    /// The colour of such a text; transparent stands for the text colour.
    void SetLabelColor(XColor color) { labelColor_ = color; }
    /// What the box shows.
    std::string GetText() const { return value_ >= 0 ? menu_.GetString(value_) : GetLabel(); }

protected:
    void OnDraw(XDrawLib& lib) override;
    bool OnMouseDown(int x, int y, int button, int modifiers) override;

private:
    void DrawArrow(XDrawLib& lib) const;

    XMenu menu_;
    XColor labelColor_ = kTransparent;
    int value_ = kNoItem;
};

}  // namespace vorlane
