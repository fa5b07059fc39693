#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace ferrowin {

/// A path as the user reads it. Paths keep the disc's own bytes, which older discs do not always write as UTF-8;
/// such bytes show as replacement characters.
inline QString ShownPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}

}  // namespace ferrowin
