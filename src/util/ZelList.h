#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/KvsList.h"

namespace vorlane {

/// A list of names that each carry a record.
template <typename Record>
class ZelList {
public:
    void ActivateSort() { names_.ActivateSort(); }

    /// Returns the new entry's position.
    int Add(std::string_view name, Record record) {
        const int index = names_.Add(name);
        records_.insert(records_.begin() + index, std::move(record));
        return index;
    }

    void Clear() {
        names_.Clear();
        records_.clear();
    }

    int Size() const { return names_.Size(); }
    const std::string& GetName(int index) const { return names_.GetName(index); }
    /// `index` must be inside the list.
    Record& GetData(int index) { return records_[index]; }
    const Record& GetData(int index) const { return records_[index]; }

private:
    KvsList names_;
    std::vector<Record> records_;
};

}  // namespace vorlane
