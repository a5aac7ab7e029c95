#include "standin/FolderIdentities.h"

#include "base/RegularFile.h"
#include "foundation/Files.h"
#include "foundation/TableReading.h"
#include "foundation/Tables.h"
#include "standin/Maildir.h"
#include "standin/MessageHeaders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

// A kept row: a file's unique name, its Message-ID and its stamp (size, modification time in
// ns, inode). A longer line is damage, and so is a file longer than the folder's rows take.
constexpr qsizetype kFields = 5;
constexpr size_t kMaxRow = 8192;
// A file changed this recently may change again within one tick of the file clock without its
// stamp telling: it is read again next time rather than kept.
constexpr qint64 kSettleNs = qint64(2) * 1000 * 1000 * 1000;

struct Kept {
    QString messageID;
    QStringList stamp;
};

// The file's stamp, its link's when it is one (never followed); empty when it cannot be had.
QStringList stampOf(const QString& path, qint64* modifiedNs) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
    *modifiedNs = qint64(st.st_mtim.tv_sec) * 1000 * 1000 * 1000 + st.st_mtim.tv_nsec;
    return {QString::number(st.st_size), QString::number(*modifiedNs),
            QString::number(quint64(st.st_ino))};
}

// The kept rows of the files that `listed` names, read line by line; nothing when the kept file
// is damaged (not a regular file, too long, a row cut, malformed or naming a file twice), so it
// is read past whole. `rows` counts the rows read.
std::optional<QHash<QString, Kept>> readKept(const QString& path, qsizetype files,
                                             const std::function<bool(const QString&)>& listed,
                                             qsizetype* rows) {
    RegularFile::LineReader reader(QFile::encodeName(path).toStdString(), kMaxRow,
                                   qint64(files + 1) * qint64(kMaxRow));
    QHash<QString, Kept> kept;
    *rows = 0;
    if (reader.status() == RegularFile::Contents::Status::missing) return kept;
    for (std::string_view line; reader.next(line);) {
        const QStringList f =
            Tables::strictUtf8(Files::bytesOf(line)).value_or(QString()).split(u'\t');
        if (reader.torn() || f.size() != kFields ||
            std::any_of(f.begin(), f.end(), [](const QString& x) { return x.isEmpty(); }) ||
            !Tables::isClean(f[1]))
            return std::nullopt;
        ++*rows;
        if (!listed(f[0])) continue;
        if (kept.contains(f[0])) return std::nullopt;
        kept.insert(f[0], {f[1], f.mid(2)});
    }
    if (reader.status() != RegularFile::Contents::Status::ok || reader.overlong() > 0)
        return std::nullopt;
    return kept;
}

} // namespace

QString FolderIdentities::keptPath(const QString& folderId) const {
    return box_.root() + QStringLiteral("/identities/") + folderId + QStringLiteral(".tsv");
}

FolderIdentities::Folder FolderIdentities::load(const Mailbox::Folder& folder,
                                                bool trustKept) const {
    Folder read;
    const qint64 settledBefore = QDateTime::currentMSecsSinceEpoch() * 1000 * 1000 - kSettleNs;
    // The files a whole opening takes as the folder's messages.
    for (const char* sub : {"/cur/", "/new/"}) {
        const QString dir = box_.folderDir(folder) + QLatin1String(sub);
        for (const QString& name : Maildir::messageFiles(dir)) {
            const QString base = Maildir::baseOf(name).toString();
            if (base.isEmpty() || !Tables::isClean(base) || read.files.contains(base)) continue;
            qint64 modified = 0;
            File file{dir + name, stampOf(dir + name, &modified), {}, false, false};
            file.settled = !file.stamp.isEmpty() && modified < settledBefore;
            read.files.insert(base, file);
        }
    }
    const QString path = keptPath(folder.id);
    qsizetype rows = 0;
    std::optional<QHash<QString, Kept>> kept;
    if (trustKept)
        kept = readKept(
            path, read.files.size(), [&](const QString& base) { return read.files.contains(base); },
            &rows);
    QByteArray keep;
    qsizetype reused = 0;
    bool added = false;
    for (auto it = read.files.begin(); it != read.files.end(); ++it) {
        File& file = *it;
        const auto row = kept ? kept->constFind(it.key()) : QHash<QString, Kept>::const_iterator();
        const bool fits =
            kept && row != kept->constEnd() && file.settled && row->stamp == file.stamp;
        if (fits) {
            file.messageID = row->messageID;
            ++reused;
        } else {
            // Unreadable now or without one: read again next time rather than kept.
            file.messageID = MessageHeaders::read(file.path).messageID;
            file.read = true;
        }
        if (file.messageID.isEmpty()) {
            read.withoutID.insert(it.key());
            continue;
        }
        read.byMessageID.insert(file.messageID, it.key());
        if (!file.settled || !Tables::isClean(file.messageID)) continue;
        keep += Tables::row(QStringList{it.key(), file.messageID} + file.stamp).toUtf8();
        added = added || !fits;
    }
    // Rewritten when it holds other rows than these; a copy that cannot be kept is read from
    // the files next time.
    if (!kept || added || reused != rows) {
        const QString dir = QFileInfo(path).path();
        if (!QFileInfo::exists(dir)) QDir().mkdir(dir);
        if (const QFileInfo at(dir); at.isDir() && !at.isSymLink()) {
            Files::removeTemporaries(path);
            Files::writeAtomic(path, keep, Files::Lasting::whileRunning);
        }
    }
    return read;
}

FolderIdentities::Folder& FolderIdentities::of(const QString& folderId) {
    auto done = folders_.find(folderId);
    if (done != folders_.end()) return *done;
    const Mailbox::Folder* folder = box_.folder(folderId);
    return *folders_.insert(folderId, folder ? load(*folder, true) : Folder());
}

bool FolderIdentities::holds(const QString& folderId, const QString& messageID) {
    Folder& folder = of(folderId);
    const auto named = folder.byMessageID.constFind(messageID);
    if (named == folder.byMessageID.constEnd()) return false;
    File& file = folder.files[*named];
    if (file.read) return true;
    // Kept only: the file itself must say so. When it does not, what was kept is damaged, and
    // the folder is read again from its files alone.
    if (MessageHeaders::read(file.path).messageID == messageID) {
        file.read = true;
        return true;
    }
    damaged_ = true;
    folder = load(*box_.folder(folderId), false);
    return folder.byMessageID.contains(messageID);
}

const QSet<QString>& FolderIdentities::withoutID(const QString& folderId) {
    return of(folderId).withoutID;
}
