#pragma once

#include <QStringList>
#include <vector>

namespace ferrowin {

/// The content files of a sample disc, in the order in which they are installed.
class ContentDisc {
public:
    /// Searches the disc that the program in this folder belongs to.
    explicit ContentDisc(const QString& programFolder);

    const QString& GetRoot() const { return root_; }
    /// The name of the folder that holds the content. Without one, the whole disc is searched.
    const QString& GetSamplesFolder() const { return samplesFolder_; }
    struct UnreadableFolder {
        QString path;
        QString reason;  ///< the system's words, such as "Permission denied"
    };
    /// Folders that could not be searched.
    const std::vector<UnreadableFolder>& GetUnreadableFolders() const { return unreadableFolders_; }

    int GetCount() const { return static_cast<int>(files_.size()); }
    const QString& getSamplePath(int index) const { return files_[index].path; }
    qint64 GetSize(int index) const { return files_[index].size; }
    qint64 GetFullSize() const { return fullSize_; }

private:
    struct File {
        QString path;
        qint64 size;
    };

    /// `above` holds the real paths of the folders through which this one was reached.
    void MapSampleDirectory(const QString& folder, QStringList above = {});

    QString root_;
    QString samplesFolder_;
    std::vector<UnreadableFolder> unreadableFolders_;
    std::vector<File> files_;
    qint64 fullSize_ = 0;
};

}  // namespace ferrowin
