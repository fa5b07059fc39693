#pragma once

#include "project/VlpProg.h"
#include "toolkit/controls/XKeyboard.h"

namespace vorlane {

/// A keyboard to play a program on: it spans the program's keys, and marks none.
class XPlayerKeyboard : public XKeyboard {
public:
    using XKeyboard::XKeyboard;

    /// Null for the keys of a new project. Does not redraw.
    void SetProgram(const VlpProg* program) { program_ = program; }

protected:
    int OnGetLoKey() const override { return program_ ? program_->GetLoKey() : CMapping().GetLoKey(); }
    int OnGetHiKey() const override { return program_ ? program_->GetHiKey() : CMapping().GetHiKey(); }
    bool OnGetNote(int /*note*/) const override { return false; }
    void OnSetNote(int /*note*/, bool /*marked*/) override {}

private:
    const VlpProg* program_ = nullptr;
};

}  // namespace vorlane
