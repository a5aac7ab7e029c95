/*
 * Saves a scan's counts per folder as tab-separated text and gives them back only while the things
 * they came from keep their stamps. The caller takes snapshot() before counting and hands it to
 * store() afterwards, which writes those earlier folder times, so a change made during the count
 * shows as a mismatch in the next load(). The first line stamps the tables and the time zone; "A"
 * rows then stamp account folders, and "F" rows hold a mail folder's stamps and counts. One
 * mismatch or malformed line discards the whole cache.
 */
#include "standin/ScanCache.h"

#include "base/RegularFile.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/Mailbox.h"
#include "standin/MailboxJournal.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTimeZone>

#include <ctime>
#include <sys/stat.h>

namespace ScanCache {
namespace {

// A few lines per folder: a file or a line larger than a mailbox's cache needs is damage, and
// is never read whole.
constexpr int64_t kMaxBytes = int64_t(64) << 20;
constexpr size_t kMaxLine = size_t(64) << 10;

QString cacheFile(const QString& root) {
    return root + QStringLiteral("/scan-cache.tsv");
}

// A file's or folder's identity and times, as text; a link is not followed.
Times timesOf(const QString& path) {
    struct stat st {};
    // A path that cannot be examined gives an empty text, which store() refuses for a folder.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    // The change time is included because a program can set a file's modification time back, but
    // not this one.
    return {st.st_mtim.tv_sec, QStringLiteral("%1:%2:%3:%4.%5:%6.%7")
                                   .arg(st.st_dev)
                                   .arg(st.st_ino)
                                   .arg(st.st_size)
                                   .arg(st.st_mtim.tv_sec)
                                   .arg(st.st_mtim.tv_nsec)
                                   .arg(st.st_ctim.tv_sec)
                                   .arg(st.st_ctim.tv_nsec)};
}

QString folderPath(const QString& root, const QString& accountDir, const QString& dirName) {
    return root + u'/' + accountDir + (dirName.isEmpty() ? QString() : u'/' + dirName);
}

// What the counts come from, apart from the folders' own times.
QString sourceStamp(const QString& root) {
    // The zone belongs here because years depend on it: a message from the last night of December
    // can fall in another year elsewhere.
    return timesOf(root + QStringLiteral("/ids.tsv")).text + u' ' +
           timesOf(root + QStringLiteral("/messages.tsv")).text + u' ' +
           QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QString years(const QMap<int, qint64>& perYear) {
    QStringList out;
    // Counts of 4 for 2023 and 10 for 2024 become "2023:4,2024:10", which load() splits back at
    // the commas and colons.
    for (auto [year, n] : perYear.asKeyValueRange())
        out.append(QString::number(year) + u':' + QString::number(n));
    return out.join(u',');
}

} // namespace

Snapshot snapshot(const QString& root, const QStringList& accountDirs) {
    Snapshot out;
    for (const QString& account : accountDirs) {
        const QString path = root + u'/' + account;
        out.insert(path, timesOf(path));
        // The empty name stands for the account's own folder, whose cur and new lie directly in
        // it. The others begin with a dot, so they are listed only with QDir::Hidden.
        QStringList dirs{QString()};
        dirs += QDir(path).entryList({QStringLiteral(".*")},
                                     QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& dir : std::as_const(dirs))
            for (const char* sub : {"/cur", "/new"}) {
                const QString folder = folderPath(root, account, dir) + QLatin1String(sub);
                out.insert(folder, timesOf(folder));
            }
    }
    return out;
}

std::optional<QList<Folder>> load(const QString& root, const QStringList& accountDirs) {
    // A journal that is still there may hold changes the tables' stamps do not show.
    if (QFile::exists(MailboxJournal::path(root))) return std::nullopt;
    RegularFile::LineReader lines(QFile::encodeName(cacheFile(root)).toStdString(), kMaxLine,
                                  kMaxBytes);
    std::string_view line;
    if (!lines.next(line) ||
        Files::bytesOf(line) != QStringLiteral("stamp\t").toUtf8() + sourceStamp(root).toUtf8())
        return std::nullopt;
    // One row per account and per folder: a repeated one is damage, not more of the mailbox.
    QSet<QString> counted, rows, ids;
    QList<Folder> folders;
    while (lines.next(line)) {
        if (line.empty()) continue;
        const QStringList f = QString::fromUtf8(Files::bytesOf(line)).split(u'\t');
        if (f.size() == 3 && f[0] == u"A") {
            if (counted.contains(f[1]) || timesOf(root + u'/' + f[1]).text != f[2])
                return std::nullopt;
            counted.insert(f[1]);
        } else if (f.size() == 11 && f[0] == u"F") {
            const QString dir = folderPath(root, f[1], f[2]);
            const QString key = f[1] + u'\n' + f[2];
            // The account's "A" row must come first, as store() writes it before the account's
            // first folder. The stamps are compared with fresh ones, so using the cache costs two
            // file lookups per folder but no listing.
            if (rows.contains(key) || ids.contains(f[5]) || !counted.contains(f[1]) ||
                timesOf(dir + QStringLiteral("/cur")).text != f[3] ||
                timesOf(dir + QStringLiteral("/new")).text != f[4])
                return std::nullopt;
            rows.insert(key);
            ids.insert(f[5]);
            Folder folder{f[1], f[2], f[5], f[6], Tables::readInt(f[7]), Tables::readInt(f[8]),
                          f[9], {}};
            for (const QString& pair : f[10].split(u',', Qt::SkipEmptyParts))
                folder.perYear.insert(pair.section(u':', 0, 0).toInt(),
                                      pair.section(u':', 1).toLongLong());
            folders.append(folder);
        } else {
            return std::nullopt;
        }
    }
    // Unreadable, larger than any cache, cut short or with a line no row has.
    if (lines.status() != RegularFile::Contents::Status::ok || lines.torn() || lines.overlong() > 0)
        return std::nullopt;
    // An account without an "A" row is not among the stored counts, so they cannot answer for it.
    // The reverse is allowed: the result may hold accounts nobody asked for, which the caller has
    // to drop.
    for (const QString& dir : accountDirs)
        if (!counted.contains(dir)) return std::nullopt;
    return folders;
}

void store(const QString& root, const QList<Folder>& folders, const Snapshot& before) {
    // With the clock at 1000 this is 998: a folder modified at 997 can be kept, one modified at
    // 998 cannot.
    const qint64 settled = qint64(std::time(nullptr)) - 2;
    QString out = QStringLiteral("stamp\t") + sourceStamp(root) + u'\n';
    QSet<QString> accounts;
    bool trusted = true;
    // Gives the path's stamp from before the count and clears `trusted` when it is missing or too
    // recent. The rows are still built to the end, but then the cache file is removed instead of
    // written.
    const auto note = [&](const QString& path) {
        const Times t = before.value(path);
        trusted = trusted && !t.text.isEmpty() && t.modified < settled;
        return t.text;
    };
    for (const Folder& f : folders) {
        if (!accounts.contains(f.accountDir)) {
            accounts.insert(f.accountDir);
            out += Tables::row({"A", f.accountDir, note(root + u'/' + f.accountDir)});
        }
        const QString dir = folderPath(root, f.accountDir, f.dirName);
        out += Tables::row({"F", f.accountDir, f.dirName, note(dir + QStringLiteral("/cur")),
                            note(dir + QStringLiteral("/new")), f.id, f.parentId,
                            QString::number(f.messages), QString::number(f.undated), f.category,
                            years(f.perYear)});
    }
    // A cache: when it cannot be trusted or written, the next scan counts anew.
    if (!trusted ||
        !Files::writeAtomic(cacheFile(root), out.toUtf8(), Files::Lasting::whileRunning))
        QFile::remove(cacheFile(root));
}

} // namespace ScanCache
