#pragma once
// A stand-in mailbox of n messages in one account, spread over 20 folders, and an export of all
// of them as the free-space side reads it (message files, MANIFEST.csv, MANIFEST-META.csv), for
// the free-space benchmarks that run the real stand-in engine.
#include "base/Sha256.h"
#include "freespace/CleanupCsv.h"
#include "freespace/CleanupFields.h"
#include "freespace/CleanupFiles.h"
#include "standin/CleanRequest.h"
#include "standin/Mailbox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/time.h>

namespace bench_export {

inline constexpr int kFolders = 20;
inline const time_t kReceived = QDateTime(QDate(2020, 1, 5), QTime(10, 0)).toSecsSinceEpoch();

inline QByteArray message(int i) {
    QByteArray body;
    for (int line = 0; line < 20; ++line)
        body += "Textul mesajului " + QByteArray::number(i) + ", rândul " +
                QByteArray::number(line) + ", despre proiect și termene.\r\n";
    return "From: Ana <ana@example.org>\r\nTo: bob@example.org\r\nSubject: Mesaj " +
           QByteArray::number(i) + "\r\nMessage-ID: <" + QByteArray::number(i) +
           "@example.org>\r\nDate: Mon, 5 Jan 2020 10:00:00 +0200\r\n\r\n" + body;
}

inline bool write(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Makes the mailbox at `mailbox` (message i unread when unread(i)) and exports every message to
// `root`; `exported` hears each message's metadata and SHA-256 in manifest order.
inline bool
make(const QString& mailbox, const QString& root, int n, const std::function<bool(int)>& unread,
     const std::function<void(const Cleanup::Meta&, const QString& sha, qint64 bytes)>& exported) {
    const QString account = mailbox + "/work";
    for (int f = 0; f < kFolders; ++f)
        for (const char* sub : {"cur", "new", "tmp"})
            QDir().mkpath(account + (f == 0 ? QString() : "/.F" + QString::number(f)) + "/" + sub);
    if (!write(account + "/dovane-account.tsv", "Lucru\texchange\n")) return false;
    for (int i = 0; i < n; ++i) {
        const int f = i % kFolders;
        const QString dir = account + (f == 0 ? QString() : "/.F" + QString::number(f));
        const QString name = QString("%1.M%1.bench:2,%2").arg(i).arg(unread(i) ? "" : "S");
        const QString file = dir + "/cur/" + name;
        if (!write(file, message(i))) return false;
        // The mail client takes a message's received time from its file's time.
        const struct timeval times[2] = {{kReceived, 0}, {kReceived, 0}};
        if (::utimes(QFile::encodeName(file).constData(), times) != 0) return false;
    }
    Mailbox box(mailbox); // hands out the ids, as a scan would have
    if (!box.save()) return false;

    QByteArray manifest = "path,bytes,sha256,message_id\n";
    QByteArray meta = Cleanup::csvLine(Cleanup::metaHeader()).toUtf8() + '\n';
    for (const Mailbox::Folder& folder : box.folders()) {
        for (const QString& id : box.messagesIn(folder.id)) {
            const Mailbox::Message* m = box.message(id);
            const int number = m->base.section(u'.', 0, 0).toInt();
            const QByteArray data = message(number);
            Cleanup::Meta md;
            md.path = "Lucru/" + folder.pathText() + "/" + id + ".eml";
            md.outlookID = id;
            md.messageID = "<" + QString::number(number) + "@example.org>";
            md.account = "Lucru";
            md.folder = folder.pathText();
            md.folderID = folder.id;
            md.isRead = m->read();
            md.received = CleanRequest::receivedText(*m);
            md.subject = "Mesaj " + QString::number(number);
            QDir().mkpath(QFileInfo(root + md.path).absolutePath());
            if (!write(root + md.path, data)) return false;
            const QString sha =
                QString::fromStdString(Sha256::hex(data.constData(), size_t(data.size())));
            manifest += Cleanup::csvLine({md.path, QString::number(data.size()), sha, md.messageID})
                            .toUtf8() +
                        '\n';
            meta += Cleanup::csvLine(Cleanup::metaFields(md)).toUtf8() + '\n';
            exported(md, sha, data.size());
        }
    }
    return write(root + "MANIFEST.csv", manifest) && write(root + "MANIFEST-META.csv", meta);
}

} // namespace bench_export
