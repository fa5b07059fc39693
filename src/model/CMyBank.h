#pragma once

#include <memory>

#include "model/KvsBank.h"

namespace vorlane {

class MyInst;
class MyProject;
class VlpProg;

/// A bank that is filled from the recording project.
///
/// Each of its samples carries its VlpSamp as user data, so the project's programs must outlive the export. The
/// samples go into the folder named after the project's sample folder, which is created when the bank lacks it.
class CMyBank : public KvsBank {
public:
    explicit CMyBank(MyProject& project) : project_(project) {}

    using KvsBank::AddProgram;
    KvsProg& AddProgram(VlpProg& program) { return AddProgram(NewKvsProg(program)); }
    KvsProg& AddInstrument(MyInst& instrument) { return AddProgram(NewKvsProg(instrument)); }

    /// A program with one zone per mapped cell: velocity by velocity, and within a velocity key by key.
    /// Its samples belong to this bank, so it must not outlive the bank or the next ResetAll.
    std::unique_ptr<KvsProg> NewKvsProg(VlpProg& program);
    /// A node whose children are the instrument's programs, each selected by a key switch or a controller range.
    std::unique_ptr<KvsProg> NewKvsProg(MyInst& instrument);

private:
    KvsFolder& ProjectFolder();

    MyProject& project_;
};

}  // namespace vorlane
