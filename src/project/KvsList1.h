#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "util/Text.h"
#include "util/ZelList.h"

namespace vorlane {

/// Named copies of a record that can be looked up by name, such as the mapping templates (KvsList1<CMapping>).
template <typename Record>
class KvsList1 : public ZelList<Record> {
public:
    /// From now on Add calls an empty name "untitled", and appends "(2)" to "(99)" to a name that is taken.
    void ActivateUniqueNames() { uniqueNames_ = true; }

    /// Returns the new entry's position.
    int Add(std::string_view name, Record record) {
        return ZelList<Record>::Add(uniqueNames_ ? UniqueName(name) : std::string(name), std::move(record));
    }

    /// The first entry after position `after` with exactly this name; -1 when there is none.
    int GetIndex(std::string_view name, int after = -1) const {
        for (int index = after + 1; index < this->Size(); ++index) {
            if (this->GetName(index) == name) return index;
        }
        return -1;
    }

private:
    static constexpr int kLastSuffix = 99;

    std::string UniqueName(std::string_view name) const {
        const std::string stem(name.empty() ? "untitled" : name);
        std::string unique = stem;
        for (int n = 2; n <= kLastSuffix && GetIndex(unique) >= 0; ++n) unique = Format("%s(%d)", stem.c_str(), n);
        return unique;
    }

    bool uniqueNames_ = false;
};

}  // namespace vorlane
