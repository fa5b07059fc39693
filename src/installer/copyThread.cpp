#include "installer/copyThread.h"

#include <QCryptographicHash>
#include <QDebug>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "installer/ShownPath.h"

namespace ferrowin {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlockBytes = 1 << 20;
constexpr const char* kPartialSuffix = ".partial";
/// Hexadecimal digits of the digest that stands for the part of a long name that a hidden name leaves out.
constexpr qsizetype kDigestDigits = 16;
constexpr const char* kNotARegularFile = "Not a regular file";

QString SystemMessage(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

/// The longest name that this folder takes.
std::size_t LongestName(const fs::path& folder) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
}

/// The hidden name under which a file is copied: ".<name>.partial", or, where the folder takes no name that long, as
/// much of the name as fits, "~" and a digest of the whole name. The same file always gets the same hidden name, so
/// that what a killed run left is found and written over by the next.
std::string HiddenName(const std::string& name, std::size_t longest) {
    const std::string hidden = "." + name + kPartialSuffix;
    if (hidden.size() <= longest) return hidden;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1).toHex().left(kDigestDigits);
    const std::size_t added = hidden.size() - name.size() + 1 + static_cast<std::size_t>(digest.size());
    std::size_t kept = longest > added ? std::min(longest - added, name.size()) : 0;
    while (kept > 0 && (static_cast<unsigned char>(name[kept]) & 0xC0) == 0x80) --kept;  // a character stays whole
    return "." + name.substr(0, kept) + "~" + digest.toStdString() + kPartialSuffix;
}

/// An open file, closed with the object.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return descriptor_; }
    /// Some file systems report a failed write only here. Sets errno.
    [[nodiscard]] bool Close() { return close(std::exchange(descriptor_, -1)) == 0; }

private:
    int descriptor_;
};

/// A copy under a hidden name beside its destination, removed with the object unless it was given its own name.
class PartialCopy {
public:
    explicit PartialCopy(const fs::path& destination)
        : destination_(destination),
          path_(destination.parent_path() /
                HiddenName(destination.filename().native(), LongestName(destination.parent_path()))),
          file_(Create(path_)) {}
    ~PartialCopy() {
        if (created_ && !named_) unlink(path_.c_str());
    }
    PartialCopy(const PartialCopy&) = delete;
    PartialCopy& operator=(const PartialCopy&) = delete;

    /// Why the file could not be created; empty when it was.
    QString GetError() const { return created_ ? QString() : CannotCreate(error_); }

    /// Writes the whole block. A write that a full disk cuts short reports no error; the next one says why.
    QString Write(const char* data, std::size_t length) const {
        while (length > 0) {
            const ssize_t written = write(file_.Get(), data, length);
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) return SystemMessage(errno);
            data += written;
            length -= static_cast<std::size_t>(written);
        }
        return {};
    }

    /// Flushes the copy to the disk and gives it its own name.
    QString Keep() {
        // Some file systems report a full disk only now.
        if (fsync(file_.Get()) != 0 && errno != EINVAL) return SystemMessage(errno);
        if (!file_.Close()) return SystemMessage(errno);
        if (rename(path_.c_str(), destination_.c_str()) != 0) return CannotCreate(errno);
        named_ = true;
        return {};
    }

private:
    /// Says which file, lest the reason be taken for the source's.
    QString CannotCreate(int error) const {
        return "Cannot create " + ShownPath(destination_) + ": " + SystemMessage(error);
    }

    /// What a killed run left under the hidden name is replaced; whatever that name leads to is left alone.
    int Create(const fs::path& path) {
        unlink(path.c_str());
        const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        error_ = errno;
        return file;
    }

    fs::path destination_;
    fs::path path_;
    int error_ = 0;
    Descriptor file_;
    const bool created_ = file_.Get() >= 0;
    bool named_ = false;
};

}  // namespace

void copyThread::copy(const fs::path& source, const fs::path& destination) {
    qDebug() << "copyThread->run()";
    qDebug() << "src" << ShownPath(source);
    qDebug() << "dest" << ShownPath(destination);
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
    const fs::path folder = destination_.parent_path();
    qDebug() << "destFolder:" << ShownPath(folder) + '/';
    if (std::error_code error; fs::create_directories(folder, error), error) {
        return "Cannot create the folder " + ShownPath(folder) + ": " + QString::fromStdString(error.message());
    }
    if (std::error_code error; fs::is_regular_file(destination_, error)) return {};

    // A pipe or a device may never end, and is no content. It is not even opened, lest it wait for a writer, and
    // looked at again once open, in case it took the file's place in between.
    struct stat status {};
    if (stat(source_.c_str(), &status) != 0) return SystemMessage(errno);
    if (!S_ISREG(status.st_mode)) return kNotARegularFile;
    const Descriptor source(open(source_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (source.Get() < 0) return SystemMessage(errno);
    if (fstat(source.Get(), &status) != 0) return SystemMessage(errno);
    if (!S_ISREG(status.st_mode)) return kNotARegularFile;

    PartialCopy destination(destination_);
    if (QString error = destination.GetError(); !error.isEmpty()) return error;
    std::vector<char> block(kBlockBytes);
    off_t copied = 0;
    while (copied <= status.st_size) {
        const ssize_t length = read(source.Get(), block.data(), block.size());
        if (length < 0 && errno == EINTR) continue;
        if (length < 0) return SystemMessage(errno);
        if (length == 0) break;
        copied += length;
        if (QString error = destination.Write(block.data(), static_cast<std::size_t>(length)); !error.isEmpty()) {
            return error;
        }
        if (isInterruptionRequested()) return "Stopped";
    }
    // A disc that changes under the copy leaves it short, or long, of what the source held when it began.
    if (copied != status.st_size) return "It changed while it was being copied";
    return destination.Keep();
}

}  // namespace ferrowin
