#pragma once
#include <QByteArray>
#include <QString>

#include <memory>

// Reads a stored file one "\n"-ended line at a time through one fixed buffer, so memory follows
// the longest line, never the file. The file is opened as Files::readStored() opens it: a link
// is never followed and a FIFO never waited on. A line longer than the cap is skipped whole,
// without being held.
class LineReader {
public:
    enum class Status { ok, missing, unreadable };

    // A line longer than this is damage, never a record.
    static constexpr qsizetype kDefaultMaxLine = qsizetype(1) << 20;

    explicit LineReader(const QString& path, qsizetype maxLine = kDefaultMaxLine);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // Whether the file could be opened; a read error later makes it unreadable too.
    Status status() const { return status_; }

    // Starts reading at byte `offset` (call before the first next()); false when the file
    // cannot be read there.
    bool skip(qint64 offset);

    // The next line without its "\n". The file's last piece comes too when it has no final
    // "\n" (then torn() is true). False at the end of the file or after a read error.
    bool next(QByteArray& line);

    // The last line had no final "\n" (known once next() gave false, or gave that line).
    bool torn() const { return torn_; }
    // The file's size when it was opened.
    qint64 size() const { return size_; }
    // Lines skipped for being longer than the cap.
    qint64 overlong() const { return overlong_; }

private:
    bool fill();

    int fd_ = -1;
    Status status_ = Status::missing;
    qsizetype maxLine_;
    QByteArray buffer_;
    qsizetype start_ = 0; // first unread byte of buffer_
    bool eof_ = false;
    bool torn_ = false;
    qint64 overlong_ = 0;
    qint64 size_ = 0;
};
