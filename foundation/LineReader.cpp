/*
 * Splits a file into lines over a raw descriptor. next() searches the buffered bytes for a line
 * feed and calls fill() for another chunk when there is none. Bytes before start_ are already
 * consumed and stay in the buffer until it is refilled or cleared. Once status_ leaves ok, next()
 * gives nothing more.
 */
#include "foundation/LineReader.h"

#include "base/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunk = 65536;

} // namespace

LineReader::LineReader(const QString& path, qsizetype maxLine) : maxLine_(maxLine) {
    RegularFile::Contents::Status status = RegularFile::Contents::Status::missing;
    fd_ = RegularFile::open(QFile::encodeName(path).toStdString(), status);
    using S = RegularFile::Contents::Status;
    status_ = status == S::ok        ? Status::ok
              : status == S::missing ? Status::missing
                                     : Status::unreadable;
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = st.st_size;
}

LineReader::~LineReader() {
    if (fd_ >= 0) ::close(fd_);
}

bool LineReader::skip(qint64 offset) {
    if (status_ != Status::ok || ::lseek(fd_, off_t(offset), SEEK_SET) < 0) return false;
    // Bytes buffered from the old position would otherwise come out as if they stood at the
    // offset.
    buffer_.clear();
    start_ = 0;
    return true;
}

// Appends up to one chunk to the buffer; false at the end of the file or on an error.
bool LineReader::fill() {
    if (eof_ || fd_ < 0) return false;
    // Consumed bytes go first, so the buffer holds only the unfinished line plus one new chunk.
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    const qsizetype had = buffer_.size();
    buffer_.resize(had + kChunk);
    ssize_t n;
    do {
        n = ::read(fd_, buffer_.data() + had, size_t(kChunk));
    } while (n < 0 && errno == EINTR);
    // Cuts off the unfilled part: 100 bytes held and 40 read leave 140; a failed read (n is -1)
    // leaves the 100.
    buffer_.resize(had + std::max<ssize_t>(n, 0));
    if (n < 0) status_ = Status::unreadable;
    if (n <= 0) eof_ = true;
    return n > 0;
}

bool LineReader::next(QByteArray& line) {
    if (status_ != Status::ok) return false;
    bool skipping = false;
    qsizetype scanned = 0; // bytes after start_ known to hold no "\n"
    for (;;) {
        const qsizetype end = buffer_.indexOf('\n', start_ + scanned);
        if (end >= 0) {
            const qsizetype from = start_;
            start_ = end + 1;
            scanned = 0;
            if (!skipping && end - from > maxLine_) ++overlong_;
            if (skipping || end - from > maxLine_) { // dropped whole: the next line follows
                skipping = false;
                continue;
            }
            line = buffer_.mid(from, end - from);
            return true;
        }
        // Counted from start_, so it stays right when fill() shifts the buffer, and a line
        // spanning many chunks is searched only once.
        scanned = buffer_.size() - start_;
        if (scanned > maxLine_) {
            if (!skipping) ++overlong_;
            skipping = true;
            buffer_.clear();
            start_ = 0;
            scanned = 0;
        }
        if (fill()) continue;
        // After a read error the partial line is withheld, not passed off as the file's last one.
        if (status_ != Status::ok) return false;
        // The end of the file: what is left is a last line without its "\n".
        const qsizetype rest = buffer_.size() - start_;
        if (rest > 0 || skipping) torn_ = true;
        if (rest > maxLine_ && !skipping) ++overlong_;
        const bool give = rest > 0 && rest <= maxLine_ && !skipping;
        if (give) line = buffer_.mid(start_);
        buffer_.clear();
        start_ = 0;
        return give;
    }
}
