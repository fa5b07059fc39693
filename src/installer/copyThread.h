#pragma once

#include <QThread>
#include <mutex>

namespace ferrowin {

/// Copies one file for each `start`. The copy gets its name only when it is complete and on the disk, so whatever
/// cuts it off, a later run finds the file missing and copies it again. An existing file is kept.
///
/// All calls come from the UI thread.
class copyThread : public QThread {
public:
    ~copyThread() override { Abandon(); }

    void copy(const QString& source, const QString& destination);
    /// Gives up the copy in progress and waits for the thread.
    void Abandon();
    /// Why the last copy failed; empty when it did not.
    QString GetError() const;

private:
    void run() override;
    /// Returns the reason of a failure.
    QString CopyFile() const;

    mutable std::mutex mutex_;  // held for the whole of a run
    QString source_;
    QString destination_;
    QString error_;
};

}  // namespace ferrowin
