#include "standin/MessageHeaders.h"

#include "base/RegularFile.h"
#include "mail/MailParse.h"

#include <QFile>

namespace {

// The header block is all a message's identity needs; bodies may be large.
constexpr qint64 headLimit = 256 * 1024;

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
    const RegularFile::Contents file =
        RegularFile::read(QFile::encodeName(path).toStdString(), headLimit);
    if (file.status != RegularFile::Contents::Status::ok) return {};
    return parse(QByteArray::fromStdString(file.bytes));
}
