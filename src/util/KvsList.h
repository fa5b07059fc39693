#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

/// A list of names, in the order added or sorted.
class KvsList {
public:
    /// The sort order: by character, ignoring the case of ASCII letters. Below 0 when `a` comes first.
    static int StringCompare(std::string_view a, std::string_view b);

    /// From now on `Add` inserts in order.
    void ActivateSort() { sorted_ = true; }
    /// Returns the new entry's position.
    int Add(std::string_view name);
    /// Adds the name without its trailing blanks; if the list holds that, with "(1)" ... "(9)", "(a)" ... after it.
    int AddUniqueString(std::string_view name);
    /// Replaces the first entry that equals `name`, in its place.
    void ReplaceString(std::string_view name, std::string_view replacement);
    void Clear() { names_.clear(); }

    int Size() const { return static_cast<int>(names_.size()); }
    /// Empty for a position outside the list.
    const std::string& GetName(int index) const;
    /// The first entry after position `after` that equals `name`; -1 when there is none.
    int GetIndex(std::string_view name, int after = -1) const;

    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

private:
    std::vector<std::string> names_;
    bool sorted_ = false;
};

}  // namespace vorlane
