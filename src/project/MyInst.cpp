/*
 * Keeps an ordered list of program indices and the switch that chooses among them, by key or by
 * controller. Each of the two switch setters turns the other kind off with kUnused, and GetRange
 * and GetName look at the controller to tell which one holds. Ranges are computed on request, so
 * they follow when programs are added, removed or swapped.
 */
#include "project/MyInst.h"

#include <algorithm>

#include "project/ChunkFields.h"
#include "project/MyProject.h"
#include "util/NoteName.h"
#include "util/Text.h"
#include "util/Units.h"

namespace vorlane {
namespace {

using namespace fields;

}  // namespace

MyInst::MyInst(const MyProject& project) : project_(project) {
    // MyProject passes itself while it is still being built. Clear asks it just for the low key,
    // which lies in the CMapping base and is already set.
    Clear();
}

void MyInst::Clear() {
    name_.clear();
    programs_.clear();
    SetLoKey(project_.GetLoKey() - kKeysPerOctave);
}

void MyInst::SetName(std::string_view name) {
    name_ = CutText(name, kMaxNameLength);
}

const std::string& MyInst::GetName() {
    if (name_.empty() && !programs_.empty()) {
        // The name is stored, so a later change of switch or first program does not alter it.
        SetName(project_.ProgramName(programs_.front()) + (controller_ == kUnused ? "_ks" : "_cs"));
    }
    return name_;
}

void MyInst::AddProgram(int index) {
    if (ProgramCount() < kMaxPrograms) programs_.push_back(index);
}

void MyInst::RemoveProgram(int position) {
    if (HasPosition(position)) programs_.erase(programs_.begin() + position);
}

void MyInst::Swap(int position, int otherPosition) {
    if (HasPosition(position) && HasPosition(otherPosition)) std::swap(programs_[position], programs_[otherPosition]);
}

int MyInst::GetProgram(int position) const {
    return HasPosition(position) ? programs_[position] : -1;
}

bool MyInst::HasProgram(int index) const {
    return std::ranges::find(programs_, index) != programs_.end();
}

void MyInst::SetLoKey(int key) {
    lowKey_ = std::clamp(key, 0, kMidiValues - 1);
    controller_ = kUnused;
}

void MyInst::SetControl(int controller) {
    controller_ = std::clamp(controller, 0, kMidiValues - 1);
    lowKey_ = kUnused;
}

CMapping::Range MyInst::GetRange(int position) const {
    if (controller_ == kUnused) return {lowKey_ + position, lowKey_ + position};
    const int count = std::max(ProgramCount(), 1);
    // Multiplying before dividing leaves no gap and spreads the remainder: with 128 values, three
    // programs get 0..41, 42..84 and 85..127.
    return {position * kMidiValues / count, (position + 1) * kMidiValues / count - 1};
}

void MyInst::Save(CExpRiff& riff) const {
    AddTextChunk(riff, "name", name_);
    AddChunk(riff, "parm", ProgramCount(), lowKey_, controller_, Spare{5});
    const auto chunk = riff.Chunk("prog");
    for (const int index : programs_) riff.AddLong(index);
}

bool MyInst::Load(CImpRiff& riff) {
    Clear();
    std::int32_t count = 0;
    ReadChildren(riff, [&] {
        GetTextChunk(riff, "name", name_, kMaxNameLength);
        GetChunk(riff, "parm", count, lowKey_, controller_);
        // The count comes from `parm`, so that chunk has to precede `prog`; otherwise the list
        // stays empty and the check below fails.
        if (riff.ChunkCmp("prog") && Within(count, 0, kMaxPrograms)) {
            programs_.resize(count);
            for (int& index : programs_) index = riff.GetLong();
        }
    });
    const bool switches = Within(lowKey_, kUnused, kMidiValues - 1) && Within(controller_, kUnused, kMidiValues - 1) &&
                          (lowKey_ != kUnused || controller_ != kUnused);
    if (count != 0 && (count != ProgramCount() || !switches)) riff.Fail("the key-switch instrument is not valid");
    // A count of 0 means no instrument: a name or switch that was read is dropped, and that alone
    // is no failure.
    if (count == 0 || riff.Failed()) Clear();
    return !riff.Failed();
}

}  // namespace vorlane
