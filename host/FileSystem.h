#pragma once

#include "host/Result.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>

#include <functional>

// Thin POSIX file operations whose failures carry the operating system's own error text.
// Paths are native bytes, so names that are not valid UTF-8 are still listed, sorted and removed.
namespace velaro {

// "No such file or directory (os error 2)": the system's description of an errno value and its number.
QString osErrorText(int code);

QByteArray nativePath(const QString& path);

// What follows the last dot of a file name; a name starting with its only dot has none (".json").
QByteArray fileExtension(const QByteArray& fileName);

// The path with its extension replaced by "json.tmp": "velaro-data.json" becomes "velaro-data.json.tmp".
QByteArray temporaryPathFor(const QByteArray& path);

// Creates the folder and its missing parents (0777 before the umask); an existing folder is fine.
Status createDirectories(const QByteArray& path);

// Whether anything is at the path (following links); false only when nothing is there.
Result<bool> pathExists(const QByteArray& path);

// How many threads a large piece of work (reading or checking a large file) takes: every core of a small machine, up
// to eight of a large one (faulting in a large buffer's pages goes faster side by side).
int largeWorkThreads();
// Runs work(0) … work(parts - 1) at once, on threads of their own and the calling one (which also takes the parts no
// thread could be started for); returns when all have.
void inParts(int parts, const std::function<void(int)>& work);

// Whether the bytes are UTF-8; a large text is checked in parts on several threads.
bool isValidUtf8(QByteArrayView bytes);

// The file's bytes, in a buffer with at least this much spare capacity past them (when the file keeps its size).
constexpr qsizetype kReadFileSpareBytes = 64;
Result<QByteArray> readFile(const QByteArray& path);

// Creates or truncates the file (0666 before the umask) and writes the bytes in place.
Status writeFile(const QByteArray& path, const QByteArray& bytes);

// Replaces the file with the bytes so that it holds either its old or its new content, even after
// a crash or a power cut: write a temporary file, sync it, rename it over the path, sync the folder.
// On a failure after the temporary file was created it stays on disk and the path is untouched; only a failed
// sync of the folder is reported with the new content already in place.
Status writeAtomic(const QByteArray& path, const QByteArray& bytes);

// The system calls of writeAtomic, in their order.
enum class WriteStep { Open, Write, Sync, Close, Rename, SyncFolder };
// The error number a step is to fail with as a full or failing disk would fail it, or 0 to let it run.
using WriteFault = std::function<int(WriteStep)>;
// Installs the fault for every later write of the process (tests; none: no fault). Not to be changed while a
// write runs on another thread.
void setWriteFault(WriteFault fault);

// Copies the content with writeAtomic, so a failed copy never leaves a partial target.
Status copyFile(const QByteArray& from, const QByteArray& to);

// The names of the folder's entries, without "." and ".."; entries that cannot be read are skipped.
Result<QByteArrayList> listDirectory(const QByteArray& path);

bool removeFile(const QByteArray& path);

} // namespace velaro
