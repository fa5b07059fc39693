#include "installer/ContentDisc.h"

#include <QDebug>
#include <algorithm>
#include <system_error>

#include "installer/ShownPath.h"

namespace ferrowin {
namespace {

namespace fs = std::filesystem;

/// Where the program lies on a disc that carries it as a bundle; otherwise it lies in the root.
constexpr const char* kBundleFolder = "Ferrowin.app/Contents/MacOS";
constexpr std::string_view kSamplesFolderMark = "Samples";
constexpr std::string_view kContentFileMark = ".big";

struct Entry {
    fs::directory_entry entry;
    QString name;
    QString key;  ///< the name in lower case, by which entries are ordered
};

bool Contains(const fs::path& path, std::string_view mark) {
    return path.filename().native().find(mark) != std::string::npos;
}

/// The folder's entries that are not hidden, in the order of a Qt folder listing: by name, ignoring case. Qt's own
/// listing would pass over the names that are not UTF-8.
std::vector<Entry> ListFolder(const fs::path& folder, std::error_code& error) {
    std::vector<Entry> entries;
    for (fs::directory_iterator next(folder, error), end; !error && next != end; next.increment(error)) {
        if (next->path().filename().native().starts_with('.')) continue;
        QString name = ShownPath(next->path().filename());
        QString key = name.toLower();
        entries.push_back({*next, std::move(name), std::move(key)});
    }
    std::ranges::sort(entries, [](const Entry& a, const Entry& b) {
        const int order = a.key.compare(b.key);
        return order != 0 ? order < 0 : a.entry.path() < b.entry.path();
    });
    return entries;
}

/// The last folder whose name holds the mark; empty when there is none.
fs::path FindSamplesFolder(const fs::path& root) {
    std::error_code error;
    fs::path found;
    for (const Entry& entry : ListFolder(root, error)) {
        if (entry.entry.is_directory(error) && Contains(entry.entry.path(), kSamplesFolderMark)) {
            found = entry.entry.path().filename();
        }
    }
    return found;
}

bool Encloses(const std::string& folder, const std::string& path) {
    return (path + '/').starts_with(folder.ends_with('/') ? folder : folder + '/');
}

}  // namespace

ContentDisc::ContentDisc(const QString& programFolder)
    : root_(QString(programFolder).remove(kBundleFolder)),
      samplesFolderName_(FindSamplesFolder(QFile::encodeName(root_).toStdString())),
      samplesFolder_(ShownPath(samplesFolderName_)) {
    qDebug() << "mac";
    qDebug() << "rmvStr:" << kBundleFolder;
    qDebug() << "srcDir:" << root_;
    qDebug() << "SamplesFolder:" << samplesFolder_;
    MapSampleDirectory(
        fs::path(QFile::encodeName(root_).toStdString() + '/' + samplesFolderName_.native()).lexically_normal());
    qDebug() << "numFiles:" << GetCount();
    qDebug() << "fullSize:" << fullSize_;
}

QString ContentDisc::getSamplePath(int index) const {
    return ShownPath(files_[index].path);
}

void ContentDisc::MapSampleDirectory(const fs::path& folder, std::vector<std::string> above) {
    std::error_code error;
    const std::vector<Entry> entries = ListFolder(folder, error);
    if (error) {
        UnreadableFolder unreadable{ShownPath(folder), QString::fromStdString(error.message())};
        if (above.empty()) {
            unreadableSamplesFolder_ = std::move(unreadable);
        } else {
            unreadableFolders_.push_back(std::move(unreadable));
        }
        return;
    }
    // A link back up the tree would lead here again and again.
    const fs::path realPath = fs::canonical(folder, error);
    const std::string& real = error ? folder.native() : realPath.native();
    if (std::ranges::any_of(above, [&](const std::string& path) { return Encloses(real, path); })) return;
    above.push_back(real);

    for (const auto& [entry, name, key] : entries) {
        if (entry.is_directory(error)) {
            MapSampleDirectory(entry.path(), above);
        } else if (Contains(entry.path(), kContentFileMark)) {
            // What is not a regular file has no size; the copy refuses it and says why.
            const std::uintmax_t bytes = entry.is_regular_file(error) ? entry.file_size(error) : 0;
            const qint64 size = error ? 0 : static_cast<qint64>(bytes);
            qDebug() << "fileName:" << name;
            qDebug() << "absoluteFilePath:" << ShownPath(entry.path());
            qDebug() << "numSamples:" << GetCount();
            files_.push_back({entry.path(), size});
            fullSize_ += size;
        }
    }
}

}  // namespace ferrowin
