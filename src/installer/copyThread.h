#pragma once

#include <QThread>
#include <filesystem>
#include <mutex>

namespace ferrowin {

/// Copies one file for each `start`. The copy is written under a hidden name beside its destination and gets its
/// own name only when it is complete and on the disk; a copy that fails or is given up is removed, and one that a
/// killed run left is written over by the next. So a later run never finds a partial file under the file's name
/// (an existing file is kept). Only regular files are copied, and only when the copy holds as many bytes as the
/// source did when it began.
///
/// All calls come from the UI thread.
class copyThread : public QThread {
public:
    ~copyThread() override { Abandon(); }

    /// The paths keep the file system's own bytes.
    void copy(const std::filesystem::path& source, const std::filesystem::path& destination);
    /// Gives up the copy in progress and waits for the thread.
    void Abandon();
    /// Why the last copy failed; empty when it did not.
    QString GetError() const;

private:
    void run() override;
    /// Returns the reason of a failure.
    QString CopyFile() const;

    mutable std::mutex mutex_;  // held for the whole of a run
    std::filesystem::path source_;
    std::filesystem::path destination_;
    QString error_;
};

}  // namespace ferrowin
