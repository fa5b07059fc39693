#pragma once

#include <string>
#include <string_view>

namespace vorlane::test {

/// A new, empty folder that is removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// Without a closing slash.
    const std::string& GetPath() const { return path_; }
    /// The path of something inside.
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

}  // namespace vorlane::test
