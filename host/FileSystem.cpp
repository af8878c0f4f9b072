#include "host/FileSystem.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velaro {

namespace {

// Must run before another system call can change errno. On an early return the Failure is built
// first and the descriptor's destructor closes afterwards.
Failure lastOsError() {
    return Failure{osErrorText(errno)};
}

WriteFault& writeFault() {
    static WriteFault fault;
    return fault;
}

// True, with errno set, when the installed fault fails this step.
bool faulted(WriteStep step) {
    const WriteFault& fault = writeFault();
    if (!fault) {
        return false;
    }
    const int code = fault(step);
    errno = code;
    return code != 0;
}

// Sole owner of a descriptor; a negative number means the open failed and nothing is to be closed.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    bool valid() const { return m_fd >= 0; }
    int get() const { return m_fd; }

    // Not retried on EINTR: Linux releases the descriptor even then, and a retry could close
    // a descriptor another thread has just been given.
    Status close() {
        // The member becomes -1 before the result is known, so the destructor cannot close the
        // same number again, even after a failure.
        if (::close(std::exchange(m_fd, -1)) != 0) {
            return lastOsError();
        }
        return {};
    }

private:
    int m_fd;
};

FileDescriptor openFile(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor from leaking into programs the host starts.
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    // Copying is deleted, yet this compiles: since C++17 the object is built directly in the
    // caller's variable.
    return FileDescriptor(fd);
}

Status writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    // One write may take only part of the bytes. With 10 bytes and a first write of 6, data moves
    // on by 6 and the next round asks for the remaining 4. An empty array skips the loop and
    // succeeds.
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastOsError();
        }
        // No progress and no errno to report; going round again could loop forever.
        if (written == 0) {
            return Failure{QStringLiteral("failed to write whole buffer")};
        }
        data += written;
        left -= written;
    }
    return {};
}

// 0, or the error number of the failed fsync (errno is left set to it).
int syncDescriptor(int fd) {
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

Status syncFile(int fd) {
    if (syncDescriptor(fd) != 0) {
        return lastOsError();
    }
    return {};
}

// "a/b" gives "a", "/a" gives "/" and a bare "a" gives ".".
QByteArray parentOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return QByteArrayLiteral(".");
    }
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

// The position of the dot before the extension, or -1 when the name has no extension.
qsizetype extensionDot(const QByteArray& fileName) {
    const qsizetype dot = fileName.lastIndexOf('.');
    return dot > 0 ? dot : -1;
}

bool isDirectory(const QByteArray& path) {
    struct stat info;
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

Status makeDirectory(const QByteArray& path) {
    // EEXIST is fine only for a folder: it may have been created since the caller's first attempt,
    // but a plain file of that name is a failure.
    if (::mkdir(path.constData(), 0777) == 0 || (errno == EEXIST && isDirectory(path))) {
        return {};
    }
    return lastOsError();
}

// From this size on a file is read in parts on several threads: most of the time of reading a large file from the
// page cache goes to faulting in the fresh buffer's pages, which the threads then do side by side.
constexpr qint64 kReadInPartsBytes = 8 * 1024 * 1024;

// The whole file of `size` bytes, read in consecutive parts at once; none when a part could not be read whole or the
// file does not end at `size` (it changed meanwhile, or failed): the caller then reads it as a stream, which says why.
std::optional<QByteArray> readInParts(int fd, qint64 size) {
    const int parts = largeWorkThreads();
    if (parts < 2) {
        return std::nullopt;
    }
    QByteArray content;
    content.reserve(qsizetype(size) + kReadFileSpareBytes);
    content.resize(qsizetype(size));
    std::atomic<bool> whole = true;
    inParts(parts, [&](int part) {
        qint64 at = size * part / parts;
        const qint64 end = size * (part + 1) / parts;
        while (at < end) {
            const ssize_t count = ::pread(fd, content.data() + at, size_t(end - at), off_t(at));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                whole = false;
                return;
            }
            at += count;
        }
    });
    char past;
    if (!whole || ::pread(fd, &past, 1, off_t(size)) != 0) {
        return std::nullopt;
    }
    return content;
}

} // namespace

QString osErrorText(int code) {
    return QString::fromLocal8Bit(std::system_category().message(code)) + QStringLiteral(" (os error %1)").arg(code);
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray fileExtension(const QByteArray& fileName) {
    const qsizetype dot = extensionDot(fileName);
    return dot < 0 ? QByteArray() : fileName.mid(dot + 1);
}

QByteArray temporaryPathFor(const QByteArray& path) {
    const qsizetype nameStart = path.lastIndexOf('/') + 1;
    const QByteArray name = path.mid(nameStart);
    // The dot is sought in the name alone, so "/x.d/notes" becomes "/x.d/notes.json.tmp" and the
    // folder's dot is left alone. Staying in the same folder matters to writeAtomic, since rename
    // cannot cross file systems.
    const qsizetype dot = extensionDot(name);
    return path.left(nameStart) + (dot < 0 ? name : name.left(dot)) + ".json.tmp";
}

// Tries the deepest folder first and climbs only on ENOENT. For "/a/b/c" with just "/a" present,
// the first mkdir fails, the recursion creates "/a/b", and makeDirectory then adds "c".
Status createDirectories(const QByteArray& path) {
    if (::mkdir(path.constData(), 0777) == 0) {
        return {};
    }
    if (errno == ENOENT) {
        const QByteArray parent = parentOf(path);
        // "/" and "." are their own parents; without this test the recursion would not end.
        if (parent != path) {
            if (const Status created = createDirectories(parent); !created.ok()) {
                return created;
            }
        }
        return makeDirectory(path);
    }
    if (errno == EEXIST && isDirectory(path)) {
        return {};
    }
    return lastOsError();
}

Result<bool> pathExists(const QByteArray& path) {
    struct stat info;
    if (::stat(path.constData(), &info) == 0) {
        return true;
    }
    // Only ENOENT means absent. Other errors, such as a folder that may not be searched, leave the
    // question open and are reported. A link whose target is gone counts as absent.
    if (errno == ENOENT) {
        return false;
    }
    return lastOsError();
}

int largeWorkThreads() {
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

void inParts(int parts, const std::function<void(int)>& work) {
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(0, parts - 1)));
    for (int part = 1; part < parts; ++part) {
        try {
            threads.emplace_back(work, part);
        } catch (const std::system_error&) {
            work(part); // no thread to be had: the calling one does this part too
        }
    }
    work(0);
    for (std::thread& thread : threads) {
        thread.join();
    }
}

bool isValidUtf8(QByteArrayView bytes) {
    const int parts = bytes.size() >= kReadInPartsBytes ? largeWorkThreads() : 1;
    if (parts < 2) {
        return QUtf8StringView(bytes).isValidUtf8();
    }
    // Parts start before a byte that starts a character (a continuation byte moves the start on), so no valid
    // sequence is cut, and an invalid one lies whole in the part of its first byte.
    std::vector<qsizetype> starts(size_t(parts) + 1, bytes.size());
    for (int part = 0; part < parts; ++part) {
        qsizetype at = bytes.size() * part / parts;
        while (at < bytes.size() && (uchar(bytes[at]) & 0xC0) == 0x80) {
            ++at;
        }
        starts[size_t(part)] = std::max(at, part > 0 ? starts[size_t(part) - 1] : 0);
    }
    std::atomic<bool> valid = true;
    inParts(parts, [&](int part) {
        const qsizetype from = starts[size_t(part)];
        if (!QUtf8StringView(bytes.sliced(from, starts[size_t(part) + 1] - from)).isValidUtf8()) {
            valid = false;
        }
    });
    return valid;
}

Result<QByteArray> readFile(const QByteArray& path) {
    FileDescriptor file = openFile(path, O_RDONLY);
    if (!file.valid()) {
        return lastOsError();
    }
    QByteArray content;
    struct stat info;
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) {
        if (info.st_size >= kReadInPartsBytes && S_ISREG(info.st_mode)) {
            if (std::optional<QByteArray> parts = readInParts(file.get(), info.st_size)) {
                return std::move(*parts);
            }
        }
        // Spare bytes past the end: the document's JSON parser reads a little beyond the text, and with room for it
        // there it parses the bytes in place instead of copying the whole file first.
        content.reserve(qsizetype(info.st_size) + kReadFileSpareBytes);
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastOsError();
        }
        if (count == 0) {
            return content;
        }
        content.append(buffer, qsizetype(count));
    }
}

Status writeFile(const QByteArray& path, const QByteArray& bytes) {
    FileDescriptor file = openFile(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file.valid()) {
        return lastOsError();
    }
    if (const Status written = writeAll(file.get(), bytes); !written.ok()) {
        return written;
    }
    // Some file systems report a failed write only at close, so its result decides.
    return file.close();
}

// A failed fsync is never retried on the same descriptor: Linux may drop the dirty pages and report success the
// second time. A failed write leaves its temporary file behind, and the next write starts a new one from scratch.
Status writeAtomic(const QByteArray& path, const QByteArray& bytes) {
    const QByteArray temporary = temporaryPathFor(path);
    if (faulted(WriteStep::Open)) {
        return lastOsError();
    }
    FileDescriptor file = openFile(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (!file.valid()) {
        return lastOsError();
    }
    if (faulted(WriteStep::Write)) {
        return lastOsError();
    }
    if (const Status written = writeAll(file.get(), bytes); !written.ok()) {
        return written;
    }
    if (faulted(WriteStep::Sync)) {
        return lastOsError();
    }
    if (const Status synced = syncFile(file.get()); !synced.ok()) {
        return synced;
    }
    if (faulted(WriteStep::Close)) {
        return lastOsError();
    }
    if (const Status closed = file.close(); !closed.ok()) {
        return closed;
    }
    if (faulted(WriteStep::Rename) || ::rename(temporary.constData(), path.constData()) != 0) {
        return lastOsError();
    }
    // The rename lives in the folder: without syncing it a power cut can bring back the old file, so a failing
    // disk is reported (the caller writes everything again on the next change). A file system that cannot sync a
    // folder at all (EINVAL, ENOTSUP), or a folder that cannot be opened for reading, is no fault of the disk.
    FileDescriptor folder = openFile(parentOf(path), O_RDONLY | O_DIRECTORY);
    if (!folder.valid()) {
        return {};
    }
    const int code = faulted(WriteStep::SyncFolder) ? errno : syncDescriptor(folder.get());
    if (code != 0 && code != EINVAL && code != ENOTSUP && code != EOPNOTSUPP) {
        return Failure{osErrorText(code)};
    }
    return {};
}

void setWriteFault(WriteFault fault) {
    writeFault() = std::move(fault);
}

// Holds the whole content in memory; the source's permissions and times are not copied.
Status copyFile(const QByteArray& from, const QByteArray& to) {
    const Result<QByteArray> content = readFile(from);
    if (!content.ok()) {
        return content.failure();
    }
    return writeAtomic(to, content.value());
}

Result<QByteArrayList> listDirectory(const QByteArray& path) {
    DIR* directory = ::opendir(path.constData());
    if (directory == nullptr) {
        return lastOsError();
    }
    QByteArrayList names;
    for (;;) {
        const dirent* entry = ::readdir(directory);
        if (entry == nullptr) {
            break; // the end, or an entry that cannot be read: what was listed so far stands
        }
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") {
            names.append(name);
        }
    }
    ::closedir(directory);
    // In the order readdir gave them, which is not sorted.
    return names;
}

// False also when nothing was there. A symbolic link is removed itself, not its target.
bool removeFile(const QByteArray& path) {
    return ::unlink(path.constData()) == 0;
}

} // namespace velaro
