#pragma once

#include "project/CMapping.h"
#include "toolkit/controls/XKeyboard.h"

namespace vorlane {

/// A keyboard whose marks are the selected keys of a mapping. In WorkingMode::kToggle a click edits the mapping.
class XMyKeyboard : public XKeyboard {
public:
    using XKeyboard::XKeyboard;

    /// Does not redraw. Without a mapping the keyboard shows a new one's key range, and keeps no marks.
    void SetMapping(CMapping* mapping) { mapping_ = mapping; }

protected:
    int OnGetLoKey() const override { return GetMapping().GetLoKey(); }
    int OnGetHiKey() const override { return GetMapping().GetHiKey(); }
    bool OnGetNote(int note) const override { return GetMapping().GetNote(note); }
    void OnSetNote(int note, bool marked) override {
        if (mapping_) mapping_->SetNote(note, marked);
    }

private:
    static constexpr CMapping kEmptyMapping{};

    const CMapping& GetMapping() const { return mapping_ ? *mapping_ : kEmptyMapping; }

    CMapping* mapping_ = nullptr;
};

}  // namespace vorlane
