#pragma once

#include <algorithm>
#include <deque>
#include <string_view>
#include <vector>

#include <lv2/core/lv2.h>

namespace vorlane::platform {

/// What the host offers a plug-in or an editor, as the null-terminated list that they take and may keep.
class Lv2Features {
public:
    Lv2Features() = default;
    Lv2Features(const Lv2Features&) = delete;
    Lv2Features& operator=(const Lv2Features&) = delete;

    void Add(const char* uri, void* data = nullptr) {
        list_.insert(list_.end() - 1, &features_.emplace_back(uri, data));
    }
    bool Has(std::string_view uri) const { return std::ranges::count(features_, uri, &LV2_Feature::URI) > 0; }
    const LV2_Feature* const* List() const { return list_.data(); }

private:
    std::deque<LV2_Feature> features_;
    std::vector<const LV2_Feature*> list_{nullptr};
};

}  // namespace vorlane::platform
