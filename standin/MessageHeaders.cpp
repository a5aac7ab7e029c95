#include "standin/MessageHeaders.h"

#include "base/RegularFile.h"
#include "mail/MailParse.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What is read of a message first, in the hope its header block ends there.
constexpr qint64 kFirstRead = 8 * 1024;

// Whether the bytes hold a whole header block: an empty line ends it.
bool headerEnds(const QByteArray& head) {
    return head.startsWith('\n') || head.startsWith("\r\n") || head.contains("\n\n") ||
           head.contains("\n\r\n");
}

} // namespace

MessageHeaders MessageHeaders::parse(const QByteArray& message) {
    MessageHeaders h;
    QByteArray name, value;
    auto finish = [&] {
        const QByteArray key = name.trimmed().toLower();
        const auto decoded = [&] {
            return QString::fromStdString(MailParse::decodeHeader(value.trimmed().toStdString()));
        };
        if (key == "subject" && h.subject.isEmpty())
            h.subject = decoded();
        else if (key == "from" && h.from.isEmpty())
            h.from = decoded();
        else if (key == "message-id" && h.messageID.isEmpty())
            h.messageID = bareId(QString::fromUtf8(value));
        name.clear();
        value.clear();
    };
    // Line by line up to the end of the header block; the body is never split.
    for (qsizetype at = 0; at <= message.size();) {
        qsizetype end = message.indexOf('\n', at);
        if (end < 0) end = message.size();
        QByteArray line = message.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty()) break; // end of the header block
        if ((line[0] == ' ' || line[0] == '\t') && !name.isEmpty()) {
            value += ' ' + line.trimmed(); // a folded line continues the field
            continue;
        }
        finish();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        name = line.left(colon);
        value = line.mid(colon + 1);
    }
    finish();
    return h;
}

QString MessageHeaders::bareId(const QString& id) {
    QString out = id.trimmed();
    if (out.startsWith(u'<') && out.endsWith(u'>')) out = out.mid(1, out.size() - 2).trimmed();
    return out;
}

MessageHeaders MessageHeaders::read(const QString& path) {
    // A FIFO or device in a mail folder is never waited on, a link never followed.
    RegularFile::Contents::Status status;
    const int fd = RegularFile::open(QFile::encodeName(path).toStdString(), status);
    if (fd < 0) return {};
    struct stat st {};
    const QByteArray head = ::fstat(fd, &st) == 0 ? readHead(fd, st.st_size) : QByteArray();
    ::close(fd);
    return parse(head);
}

QByteArray MessageHeaders::readHead(int fd, qint64 size) {
    const qint64 limit = std::min(size, qint64(kHeadBytes));
    QByteArray head;
    for (qint64 want = std::min(limit, kFirstRead);; want = std::min(limit, want * 4)) {
        const qsizetype had = head.size();
        head.resize(want);
        const ssize_t n = ::pread(fd, head.data() + had, size_t(want - had), had);
        head.truncate(had + std::max<ssize_t>(n, 0));
        if (n <= 0 || head.size() >= limit || headerEnds(head)) return head;
    }
}
