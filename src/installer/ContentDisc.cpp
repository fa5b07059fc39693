#include "installer/ContentDisc.h"

#include <QDebug>
#include <QDir>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace ferrowin {
namespace {

/// Where the program lies on a disc that carries it as a bundle; otherwise it lies in the root.
constexpr const char* kBundleFolder = "Ferrowin.app/Contents/MacOS";
constexpr const char* kSamplesFolderMark = "Samples";
constexpr const char* kContentFileMark = ".big";

QString FindSamplesFolder(const QString& root) {
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(kSamplesFolderMark);
    return folders.isEmpty() ? QString() : folders.last();
}

bool Encloses(const QString& folder, const QString& path) {
    return (path + '/').startsWith(folder.endsWith('/') ? folder : folder + '/');
}

}  // namespace

ContentDisc::ContentDisc(const QString& programFolder)
    : root_(QString(programFolder).remove(kBundleFolder)), samplesFolder_(FindSamplesFolder(root_)) {
    qDebug() << "mac";
    qDebug() << "rmvStr:" << kBundleFolder;
    qDebug() << "srcDir:" << root_;
    qDebug() << "SamplesFolder:" << samplesFolder_;
    MapSampleDirectory(root_ + '/' + samplesFolder_);
    qDebug() << "numFiles:" << GetCount();
    qDebug() << "fullSize:" << fullSize_;
}

void ContentDisc::MapSampleDirectory(const QString& folder, QStringList above) {
    // Opening the folder tells why it cannot be read, where its permissions alone might not.
    if (std::error_code error; std::filesystem::directory_iterator(folder.toStdString(), error), error) {
        unreadableFolders_.push_back({folder, QString::fromStdString(error.message())});
        return;
    }
    const QDir directory(folder);
    // A link back up the tree would lead here again and again.
    const QString realPath = directory.canonicalPath();
    if (std::ranges::any_of(above, [&](const QString& path) { return Encloses(realPath, path); })) return;
    above << realPath;

    for (const QFileInfo& entry : directory.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            MapSampleDirectory(entry.absoluteFilePath(), above);
        } else if (entry.fileName().contains(kContentFileMark)) {
            qDebug() << "fileName:" << entry.fileName();
            qDebug() << "absoluteFilePath:" << entry.absoluteFilePath();
            qDebug() << "numSamples:" << GetCount();
            files_.push_back({entry.absoluteFilePath(), entry.size()});
            fullSize_ += entry.size();
        }
    }
}

}  // namespace ferrowin
