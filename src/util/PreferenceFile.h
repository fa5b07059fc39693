#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

/// The stored preferences of one domain: "<domain>.conf" in the user's configuration folder.
///
/// Each line is `key=value`. A value is any bytes; control characters and "%" are written as "%" and two hexadecimal
/// digits, so texts can be edited by hand.
class PreferenceFile {
public:
    /// Reads the file. One that is missing or unreadable holds no values.
    explicit PreferenceFile(std::string_view domain);

    std::optional<std::string> Get(const std::string& key) const;
    void Set(const std::string& key, std::string_view value) { values_[key] = value; }
    /// Replaces the file safely.
    [[nodiscard]] bool Write() const;

private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace vorlane
