#include "installer/copyThread.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <cerrno>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace ferrowin {
namespace {

constexpr qint64 kBlockBytes = 1 << 20;

/// Writes the whole block. A write that a full disk cuts short reports no error; the next one says why.
bool WriteAll(QFileDevice& file, const char* data, qint64 length) {
    while (length > 0) {
        const qint64 written = file.write(data, length);
        if (written <= 0) return false;
        data += written;
        length -= written;
    }
    return true;
}

}  // namespace

void copyThread::copy(const QString& source, const QString& destination) {
    qDebug() << "copyThread->run()";
    qDebug() << "src" << source;
    qDebug() << "dest" << destination;
    const std::scoped_lock lock(mutex_);
    source_ = source;
    destination_ = destination;
}

void copyThread::Abandon() {
    requestInterruption();
    wait();
    const std::scoped_lock lock(mutex_);
    error_.clear();  // being given up is no failure
}

QString copyThread::GetError() const {
    const std::scoped_lock lock(mutex_);
    return error_;
}

void copyThread::run() {
    const std::scoped_lock lock(mutex_);
    error_ = CopyFile();
}

QString copyThread::CopyFile() const {
    const QString folder = destination_.section('/', 0, -2) + '/';
    qDebug() << "destFolder:" << folder;
    if (!QDir().mkpath(folder)) return "Cannot create the folder " + folder;
    if (QFileInfo(destination_).isFile()) return {};

    QFile source(source_);
    if (!source.open(QIODevice::ReadOnly)) return source.errorString();
    // Unbuffered, so that each write tells whether it reached the file.
    QSaveFile destination(destination_);
    if (!destination.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return destination.errorString();

    std::vector<char> block(kBlockBytes);
    while (const qint64 length = source.read(block.data(), kBlockBytes)) {
        if (length < 0) return source.errorString();
        if (!WriteAll(destination, block.data(), length)) return destination.errorString();
        if (isInterruptionRequested()) return "Stopped";
    }
    // Some file systems report a full disk only now, and commit() would not pass that on.
    if (fsync(destination.handle()) != 0 && errno != EINVAL) {
        return QString::fromStdString(std::generic_category().message(errno));
    }
    return destination.commit() ? QString() : destination.errorString();
}

}  // namespace ferrowin
