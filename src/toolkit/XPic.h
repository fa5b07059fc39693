#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Canvas.h"

namespace vorlane {

/// A PNG picture from the program's resource folder. Copies share the pixels. UI thread only.
class XPic {
public:
    /// Where the picture of that name lies. An absolute path stands for itself.
    static std::string GetPath(std::string_view name);

    /// The picture is empty afterwards when the file is missing or no PNG. Windows do without a missing picture, so
    /// the result may be ignored.
    bool Load(std::string_view name);

    bool Exist() const { return picture_ != nullptr; }
    /// 0 by 0 while empty.
    platform::Size GetPicSize() const { return picture_ ? picture_->GetSize() : platform::Size{}; }
    const platform::Picture* GetHandle() const { return picture_.get(); }

private:
    std::shared_ptr<const platform::Picture> picture_;
};

}  // namespace vorlane
