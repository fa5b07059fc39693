#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "util/ZelList.h"

namespace vorlane {

/// A set of named values that last from one run to the next. A derived class registers its variables in `OnInit`.
///
/// The destructor saves them, so they must outlive this base: keep them in a base that is listed before it.
class ZekPrefs {
public:
    ZekPrefs() = default;
    ZekPrefs(const ZekPrefs&) = delete;
    ZekPrefs& operator=(const ZekPrefs&) = delete;
    virtual ~ZekPrefs();

    /// Reads the domain "com.zel.<name>". A variable without a stored value of its size keeps its default.
    bool LoadPreferences(std::string_view name);
    /// False when the file cannot be written, and before a load, so that defaults never replace stored values.
    bool SavePreferences() const;

protected:
    /// Registers the variables and sets their defaults.
    virtual void OnInit() = 0;
    /// Checks the values after a load.
    virtual void OnVerify() {}

    /// Registers a value that is stored as its bytes. Returns its position.
    template <typename T>
    int CreateData(std::string_view key, T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return entries_.Add(key, {.data = std::as_writable_bytes(std::span(&value, 1))});
    }
    /// Registers a text, which a load cuts to `maxBytes`. Returns its position.
    int CreateString(std::string_view key, std::string& text, std::size_t maxBytes = std::string::npos) {
        return entries_.Add(key, {.text = &text, .maxBytes = maxBytes});
    }

private:
    /// Either a text or data.
    struct t_pref {
        std::string* text = nullptr;
        std::size_t maxBytes = 0;
        std::span<std::byte> data;
    };

    std::string domain_;
    ZelList<t_pref> entries_;
};

}  // namespace vorlane
