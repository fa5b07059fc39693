#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ferrowin {

/// The content files of a sample disc, in the order in which they are installed. Their paths keep the disc's own
/// bytes, so that a name that is not UTF-8 is found and copied as it stands.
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
    /// The folder that holds the content (or the disc), when it cannot be read at all.
    const std::optional<UnreadableFolder>& GetUnreadableSamplesFolder() const { return unreadableSamplesFolder_; }
    /// Folders below it that could not be searched.
    const std::vector<UnreadableFolder>& GetUnreadableFolders() const { return unreadableFolders_; }

    int GetCount() const { return static_cast<int>(files_.size()); }
    const std::filesystem::path& GetPath(int index) const { return files_[index].path; }
    /// The path as it is shown.
    QString getSamplePath(int index) const;
    qint64 GetSize(int index) const { return files_[index].size; }
    qint64 GetFullSize() const { return fullSize_; }

private:
    struct File {
        std::filesystem::path path;
        qint64 size;
    };

    /// `above` holds the real paths of the folders through which this one was reached.
    void MapSampleDirectory(const std::filesystem::path& folder, std::vector<std::string> above = {});

    QString root_;
    std::filesystem::path samplesFolderName_;
    QString samplesFolder_;
    std::optional<UnreadableFolder> unreadableSamplesFolder_;
    std::vector<UnreadableFolder> unreadableFolders_;
    std::vector<File> files_;
    qint64 fullSize_ = 0;
};

}  // namespace ferrowin
