/*
 * Builds a mail message from two files and leaves it in a Maildir as a draft. The address, the
 * client gate and both files are checked before draftsDir(), which may create a folder, so a
 * failure there creates none. message() assembles the whole text in memory; it is written to tmp
 * and then renamed into cur, where a half-written draft therefore never shows.
 */
#include "standin/ComposeMode.h"

#include "foundation/Files.h"
#include "standin/ClientGate.h"
#include "standin/Mailbox.h"
#include "standin/MailboxRoot.h"
#include "standin/Maildir.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QString kDrafts = QStringLiteral("Drafts");

// Base64 in lines of 76 characters, as MIME wants.
QByteArray base64Lines(const QByteArray& data) {
    // 100 bytes of data give 136 characters, so one line of 76 and one of 60; empty data gives no
    // line at all.
    const QByteArray all = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < all.size(); i += 76)
        out += all.mid(i, 76) + "\r\n";
    return out;
}

// A file name safe inside a quoted header parameter.
QByteArray plainName(const QString& path) {
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = QFileInfo(path).fileName();
    name.replace(unsafe, QStringLiteral("_"));
    // After the replacement only ASCII is left, so toLatin1() loses nothing: "my report.txt"
    // becomes "my_report.txt". A path ending in a slash has no file name and takes the fixed one.
    return name.isEmpty() ? QByteArray("report.txt") : name.toLatin1();
}

QByteArray message(const QString& to, const QString& subject, const QByteArray& body,
                   const QByteArray& report, const QString& reportPath) {
    // Both parts are base64, whose alphabet has no hyphen, so no line of theirs can be mistaken
    // for a boundary.
    const QByteArray boundary = "dovane-" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "To: " + to.toUtf8() + "\r\n";
    // A line break in the subject disappears into the base64 and cannot start another header,
    // which is why composeMode() checks only the address for one.
    m += "Subject: =?UTF-8?B?" + subject.toUtf8().toBase64() + "?=\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(body);
    m += "--" + boundary + "\r\n";
    const QByteArray name = plainName(reportPath);
    m += "Content-Type: text/plain; charset=utf-8; name=\"" + name + "\"\r\n";
    m += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(report);
    // The two hyphens after the boundary mark the end of the last part.
    m += "--" + boundary + "--\r\n";
    return m;
}

// The Maildir of the first account's drafts, made when missing; empty when there is none.
QString draftsDir(const Mailbox& box) {
    if (box.accounts().isEmpty()) return {};
    if (const Mailbox::Folder* drafts = box.topFolder(0, kDrafts)) return box.folderDir(*drafts);
    // Must name the same account as topFolder(0, ...) above, the first one; the dot before the
    // name is how Maildir marks a subfolder.
    const QString dir =
        box.root() + u'/' + box.accounts().first().dir + QStringLiteral("/.") + kDrafts;
    return Maildir::create(dir) ? dir : QString();
}

} // namespace

QString composeMode(const QStringList& arguments) {
    if (arguments.size() < 4) return QStringLiteral("ERR\tother");
    const QString& to = arguments[0];
    // A line break would let the address write headers of its own.
    if (to.isEmpty() || to.contains(u'\r') || to.contains(u'\n'))
        return QStringLiteral("ERR\tother\taddress");
    if (const auto refusal = clientRefusal(mailboxRoot())) return *refusal;
    const auto body = Files::read(arguments[2]);
    const auto report = Files::read(arguments[3]);
    if (!body || !report) return QStringLiteral("ERR\tother\tread");

    const Mailbox box(mailboxRoot());
    const QString dir = draftsDir(box);
    if (dir.isEmpty()) return QStringLiteral("ERR\tother\tdrafts");
    // The random id keeps two drafts made within the same second apart.
    const QString base = QStringLiteral("%1.R%2.compose")
                             .arg(QDateTime::currentSecsSinceEpoch())
                             .arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString temp = dir + QStringLiteral("/tmp/") + base;
    if (!Files::writeAtomic(temp, message(to, arguments[1], *body, *report, arguments[3])))
        return QStringLiteral("ERR\tother\twrite");
    // A draft the user has seen: flags D and S.
    if (!Files::renameNoReplace(temp, dir + QStringLiteral("/cur/") +
                                          Maildir::join(base, QStringLiteral("DS")))) {
        // The draft never reached cur, so its copy in tmp would otherwise stay behind.
        QFile::remove(temp);
        return QStringLiteral("ERR\tother\twrite");
    }
    return QStringLiteral("OK");
}
