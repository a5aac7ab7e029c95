#pragma once
#include "base/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Reads and writes of stored files. A link, FIFO, device or folder where a stored file should be
// is never followed, waited on or written over.
namespace Files {

// How long a written file must last: past a crash of the machine (synchronised to the disk), or
// only while the programs that exchange it run (a request or an answer removed once read).
enum class Lasting { durable, whileRunning };

// Replaces the file in one step (temporary file, fsync unless it need not last, rename),
// keeping its permissions. False on any failure, and when the path holds anything but a regular
// file (a link included).
bool writeAtomic(const QString& path, const QByteArray& data, Lasting lasting = Lasting::durable);

// Removes what an interrupted writeAtomic() of `path` left beside it (its temporary files).
// Only for a writer that knows no other writes `path` meanwhile.
void removeTemporaries(const QString& path);

// Appends `record` with one write on an O_APPEND descriptor, so concurrent writers never
// interleave or overwrite lines. A file whose last byte is not a line feed gets one first, so
// the record never joins a cut line. Creates the file. False on any failure, and when the path
// holds anything but a regular file.
bool append(const QString& path, const QByteArray& record);

// A file kept open to append many records, each as append() writes it; for runs that add a
// record per message. The line feed of a cut last line is added before the first record.
class Appender {
public:
    // Opens (creates) the file; isOpen() is false on any failure, and when the path holds
    // anything but a regular file.
    explicit Appender(const QString& path);
    ~Appender();
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool append(const QByteArray& record);
    // False when the file could not be closed cleanly (written data may be lost).
    bool close();

private:
    int fd_ = -1;
    bool cutLine_ = false;
};

struct Contents {
    enum class Status { ok, missing, unreadable };
    Status status = Status::missing;
    QByteArray bytes;
};

// The whole file. Unreadable: permission or I/O errors, a file larger than `maxBytes` (when
// positive), and anything but a regular file (links are not followed, FIFOs never waited on);
// the first refusal of each path is logged.
Contents readStored(const QString& path, qint64 maxBytes = 0);

// The whole file, or nothing when it is missing or unreadable as readStored() decides.
std::optional<QByteArray> read(const QString& path);

// A stored file read one line at a time with bounded memory, by the rules of readStored()
// (RegularFile::LineReader).
std::unique_ptr<RegularFile::LineReader>
lines(const QString& path, size_t maxLine = RegularFile::LineReader::kDefaultMaxLine);

// A line of such a reader as Qt bytes, without a copy: valid as long as the line.
inline QByteArray bytesOf(std::string_view line) {
    return QByteArray::fromRawData(line.data(), qsizetype(line.size()));
}

} // namespace Files

namespace Files {

// Renames without ever replacing an existing target (renameat2 RENAME_NOREPLACE).
bool renameNoReplace(const QString& from, const QString& to);

// Moves whatever is at `path` (a damaged or foreign file kept for a person to look at) beside
// it, as `path` + "." + `word` + "-" + the time as "yyyyMMdd-HHmmss" (and "-2", "-3"... when
// that is taken), never over anything: the new path, or empty when it could not be moved.
QString moveAside(const QString& path, const QString& word);

// A new file at `path` (mode 0600) holding `data`, created exclusively (never through a link or
// over something already there) and not synchronised: for a short-lived file in a private
// folder. False, with nothing left at `path`, on any failure.
bool writeNew(const QString& path, const QByteArray& data);

// Copies the regular file `from` to a new file `to` (mode 0600), streaming. Whatever was at `to`
// is removed first, never followed. False, with nothing left at `to`, on any failure, and when
// `from` is a link, FIFO or anything but a regular file: such a source is never opened for
// reading, so it can neither hang the copy nor lead it elsewhere.
bool copyRegular(const QString& from, const QString& to);

// The same from a descriptor open for reading on a regular file, from its current offset (the
// caller closes it).
bool copyOpen(int source, const QString& to);

// Replaces `path` in one step with the lines of `sources` one after the other, streamed: they
// go to path + ".tmp" (mode 0600), which is synchronised to the disk and renamed over `path`.
// A source whose last line has no line feed gets one, so that line never joins the next
// source's first. A source that is missing or not a regular file adds nothing. False, with the
// ".tmp" file removed, on any failure.
bool joinLinesAtomic(const QString& path, const QStringList& sources);

} // namespace Files
