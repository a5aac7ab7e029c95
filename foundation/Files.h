#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

// Reads and writes of stored files. A link, FIFO, device or folder where a stored file should be
// is never followed, waited on or written over.
namespace Files {

// Replaces the file in one step (temporary file, fsync, rename), keeping its permissions.
// False on any failure, and when the path holds anything but a regular file (a link included).
bool writeAtomic(const QString& path, const QByteArray& data);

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

} // namespace Files

namespace Files {

// Renames without ever replacing an existing target (renameat2 RENAME_NOREPLACE).
bool renameNoReplace(const QString& from, const QString& to);

} // namespace Files
