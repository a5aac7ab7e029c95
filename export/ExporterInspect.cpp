/*
 * Judges whether a file looks like a complete mail message from its size, its first 64 KiB and its
 * last 16 KiB, without parsing the body. One path reads just those two pieces; the other reads the
 * whole file once, hashing it and collecting the same pieces on the way. Both fill a Sample and
 * pass it to the same verdict, which finds the header block, reads a few headers and then checks
 * the ending that suits the content type or encoding. A file that fails gets a short reason code.
 */
#include "base/Descriptor.h"
#include "base/Sha256.h"
#include "export/Exporter.h"

#include <QFile>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Exporter {
namespace {

constexpr qint64 kHeadBytes = 65536;
constexpr qint64 kTailBytes = 16384;
constexpr qint64 kBase64Bytes = 2048;

// What the verdict needs of a file: its size, its first bytes and its last bytes.
struct Sample {
    qint64 size = 0;
    QByteArray head;
    QByteArray tail;
    qint64 tailOffset = 0; // where the tail starts in the file
};

Inspection invalid(qint64 size, const QString& reason, const QString& messageID = {}) {
    return {false, size, messageID, reason};
}

// The first header-ending blank line: the offset of its first break and the body's start.
std::optional<std::pair<qint64, qint64>> headerEnd(const QByteArray& head) {
    const char* d = head.constData();
    const qint64 n = head.size();
    // For "A: b\r\n\r\nHi" the match is at offset 4, giving {4, 8}: the header block is the 4
    // bytes "A: b" and the body starts at "H".
    for (qint64 i = 0; i + 1 < n; ++i) {
        if (d[i] == '\n' && d[i + 1] == '\n') return std::pair{i, i + 2};
        if (d[i] == '\r' && i + 3 < n && d[i + 1] == '\n' && d[i + 2] == '\r' && d[i + 3] == '\n')
            return std::pair{i, i + 4};
    }
    return std::nullopt;
}

// CR LF becomes LF, then a line break followed by a space or a TAB becomes one space.
QByteArray unfold(QByteArray text) {
    // Line ends are unified first, so the two folds below need to look for LF only. "Subject:
    // a\r\n b" ends up as "Subject: a b".
    text.replace("\r\n", "\n");
    text.replace("\n ", " ");
    text.replace("\n\t", " ");
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

struct Headers {
    bool known = false; // one of the names a message must have was seen
    std::optional<QString> messageID;
    QString contentType;
    QString transferEncoding;
};

// The first header of a given name wins and later ones are ignored. Names are compared in lower
// case, and a line without a colon is passed over.
Headers readHeaders(const QByteArray& block) {
    static const char* const kKnown[] = {"subject",    "from",        "date",        "received",
                                         "message-id", "return-path", "mime-version"};
    Headers h;
    QList<QByteArray> seen;
    for (const QByteArray& line : unfold(block).split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).toLower();
        // A name with a space in it is no header name, so prose such as "Please note: x" does not
        // count.
        if (name.isEmpty() || name.contains(' ') || seen.contains(name)) continue;
        seen.append(name);
        qsizetype from = colon + 1, to = line.size();
        while (from < to && isBlank(line[from]))
            ++from;
        while (to > from && isBlank(line[to - 1]))
            --to;
        // Decoding waits until one of the three wanted headers is met; the bounds are captured by
        // reference, after the blanks have been trimmed.
        const auto value = [&] { return QString::fromUtf8(line.constData() + from, to - from); };
        for (const char* k : kKnown)
            if (name == k) h.known = true;
        if (name == "message-id")
            h.messageID = value();
        else if (name == "content-type")
            h.contentType = value();
        else if (name == "content-transfer-encoding")
            h.transferEncoding = value();
    }
    return h;
}

bool isBase64Byte(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '=' || c == '\r' || c == '\n';
}

// The tests run from the cheapest doubt to the most specific and the first failure decides the
// reason. The message ID is known only once headers were found, so the earlier failures carry
// none.
Inspection verdict(const Sample& s) {
    if (s.head.size() < 2) return invalid(s.size, QStringLiteral("no-header-end"));
    const auto end = headerEnd(s.head);
    if (!end) return invalid(s.size, QStringLiteral("no-header-end"));
    const Headers h = readHeaders(s.head.left(end->first));
    if (!h.known) return invalid(s.size, QStringLiteral("no-headers"));
    const QString id = h.messageID.value_or(QString());
    // Applies whatever the content type or encoding is.
    if (s.tail.contains('\0')) return invalid(s.size, QStringLiteral("nul-tail"), id);
    if (h.contentType.toLower().startsWith(QLatin1String("multipart/"))) {
        const auto b = boundary(h.contentType);
        // With the boundary "abc" the tail must contain "--abc--". A multipart type from which no
        // boundary can be read passes without this test.
        if (b && !s.tail.contains("--" + b->toUtf8() + "--"))
            return invalid(s.size, QStringLiteral("multipart-open"), id);
    } else if (h.transferEncoding.toLower() == QLatin1String("base64")) {
        // The body's start is converted to a position in the tail, so that header bytes such as
        // ':' are not judged as base64. In a 1000-byte file whose body starts at 500, skip is 500
        // and the check runs from there. In a 100000-byte file the tail starts at 83616, skip is
        // clamped to 0, and just the last 2048 bytes are checked, from tail position 14336.
        const qint64 skip = qBound<qint64>(0, end->second - s.tailOffset, s.tail.size());
        const qint64 from = std::max(skip, qint64(s.tail.size()) - kBase64Bytes);
        for (qint64 i = from; i < s.tail.size(); ++i)
            if (!isBase64Byte(s.tail[i])) return invalid(s.size, QStringLiteral("base64-tail"), id);
    }
    return {true, s.size, id, QString()};
}

// Reads up to `size` bytes at `offset`; a short read gives less.
QByteArray readAt(int fd, qint64 offset, qint64 size) {
    // The buffer starts uninitialized, so the truncate at the end is what keeps unread bytes out
    // of the result.
    QByteArray out(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        // pread leaves the descriptor's own position alone and may return less than asked, hence
        // the loop.
        const ssize_t n = ::pread(fd, out.data() + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    out.truncate(got);
    return out;
}

// Opens a regular file for reading without following a link or blocking on a FIFO. Its size
// goes to `size` (0 when the attributes cannot be read). -1 when it is not readable.
int openMessage(const QString& path, qint64* size) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    *size = 0;
    // Checked before opening, so a link or a device is refused without being opened. The size
    // stored next still reaches the caller if the open fails.
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    *size = st.st_size;
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    // The path may have been replaced since the lstat, so the type and size are taken again from
    // the open file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    *size = st.st_size;
    return fd;
}

} // namespace

std::optional<QString> boundary(const QString& contentType) {
    thread_local const QRegularExpression pattern(
        QStringLiteral(R"re(boundary\s*=\s*(?:"([^"]+)"|([^;\s]+)))re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = pattern.match(contentType);
    if (!m.hasMatch()) return std::nullopt;
    // Group 1 is the quoted form and may hold spaces or semicolons; group 2 ends at either.
    // `boundary="a;b"` gives a;b, while `boundary=ab; x=1` gives ab. An unused group has the start
    // -1.
    return m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2);
}

Inspection inspectDetail(const QString& path) {
    Sample s;
    const int fd = openMessage(path, &s.size);
    if (fd < 0 || s.size < 1) {
        // The descriptor is open here when the file exists but has no bytes.
        if (fd >= 0) ::close(fd);
        return invalid(s.size, QStringLiteral("empty"));
    }
    s.head = readAt(fd, 0, kHeadBytes);
    // A size of 100000 gives 83616; a size of 10000 gives 0, and the tail is then the whole file.
    s.tailOffset = std::max<qint64>(0, s.size - kTailBytes);
    // A small file already fits in the head and needs no second read. Cutting at the size drops
    // bytes appended since it was taken.
    s.tail = s.tailOffset == 0 && s.size <= s.head.size() ? s.head.left(s.size)
                                                          : readAt(fd, s.tailOffset, kTailBytes);
    ::close(fd);
    return verdict(s);
}

std::pair<Inspection, QString> inspectAndHash(const QString& path) {
    qint64 size = 0;
    const Descriptor fd(openMessage(path, &size));
    if (fd.get() < 0) return {invalid(size, QStringLiteral("empty")), QString()};
    return inspectAndHashOpen(fd.get());
}

// Reads from the descriptor's current position to the end and leaves it open for the caller. An
// empty hash means that the file was not regular or a read failed.
std::pair<Inspection, QString> inspectAndHashOpen(int fd) {
    Sample s;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {invalid(0, QStringLiteral("empty")), QString()};
    s.size = st.st_size;
    thread_local std::vector<char> buffer(hashChunkBytes);
    Sha256::Stream digest;
    qint64 offset = 0;
    bool readFailed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readFailed = true;
        if (n <= 0) break;
        digest.update(buffer.data(), size_t(n));
        if (offset < kHeadBytes)
            s.head.append(buffer.data(), qsizetype(std::min<qint64>(n, kHeadBytes - offset)));
        // A read of at least 16384 bytes supplies the whole tail by itself. A shorter one is
        // appended and the excess cut from the front: a full tail plus 100 bytes loses its oldest
        // 100.
        if (n >= kTailBytes) {
            s.tail = QByteArray(buffer.data() + n - kTailBytes, kTailBytes);
        } else {
            s.tail.append(buffer.data(), n);
            if (s.tail.size() > kTailBytes) s.tail.remove(0, s.tail.size() - kTailBytes);
        }
        offset += n;
    }
    // The verdict judges what was read, as the two-read inspection does.
    s.size = std::max(s.size, offset);
    s.tailOffset = offset - s.tail.size();
    // A digest of part of the file must not pass for the file's hash, though the verdict is still
    // given on what was read.
    const QString hash = readFailed ? QString() : QString::fromStdString(digest.finishHex());
    if (s.size < 1) return {invalid(s.size, QStringLiteral("empty")), hash};
    return {verdict(s), hash};
}

} // namespace Exporter
