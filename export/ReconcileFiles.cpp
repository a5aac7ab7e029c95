/*
 * Does the file work around reconciliation: replacing a text file, reading complete lines, and
 * keeping the quarantine folder beside a staging folder. quarantine() moves files into the folder
 * whose path quarantineDir() gives, quarantineCount() counts what lies there, and dropExported()
 * deletes what the export holds again.
 */
#include "base/Descriptor.h"
#include "base/RegularFile.h"
#include "export/AtomicWrite.h"
#include "export/Reconcile.h"
#include "foundation/Files.h"
#include "platform/TreeWalk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace Reconcile {

bool writeAtomic(const QString& path, const QString& text) {
    AtomicWrite file(path);
    return file.write(text) && file.commit();
}

int completeLines(const QString& path, const std::function<void(const QString&)>& visit) {
    const auto reader = Files::lines(path);
    for (std::string_view line; reader->next(line);) {
        // The cut line may lack part of its text, so it ends the reading and is only reported
        // through the result.
        if (reader->torn()) break; // the cut last line
        if (!line.empty()) visit(QString::fromUtf8(Files::bytesOf(line)));
    }
    // The status check keeps a file that failed to read from being reported as torn.
    return reader->status() == RegularFile::Contents::Status::ok && reader->torn() ? 1 : 0;
}

std::optional<QString> unreadableSideFile(const QString& stagingRoot) {
    const QString root = stagingRoot.endsWith(u'/') ? stagingRoot : stagingRoot + u'/';
    for (const QString& name : {regFile, namesFile, doneNamesFile, engineMetaFile}) {
        RegularFile::Contents::Status status = RegularFile::Contents::Status::missing;
        Descriptor file(RegularFile::open(QFile::encodeName(root + name).toStdString(), status));
        if (status == RegularFile::Contents::Status::unreadable) return name;
    }
    return std::nullopt;
}

QString quarantineDir(const QString& root) {
    QString base = root;
    if (base.endsWith(u'/')) base.chop(1);
    return base + QStringLiteral(".quarantine.noindex/");
}

// `root` and `qroot` must both end with "/", as the rest of the path is appended directly:
// "/s/E/In/5.eml" under "/s/E/" goes to "/s/E.quarantine.noindex/In/5.eml".
void quarantine(const QString& path, const QString& root, const QString& qroot) {
    if (!path.startsWith(root) || path.split(u'/').contains(QStringLiteral(".."))) return;
    QDir().mkpath(qroot);
    // Closing the top folder to others also closes everything below it, whatever modes the moved
    // files carry.
    QFile::setPermissions(qroot,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Backups leave it out through the cache tag of the staging folder that holds it.
    const QString destination = qroot + path.mid(root.size());
    QDir().mkpath(QFileInfo(destination).path());
    // The move never replaces a file; a taken name gets the next free suffix.
    if (Files::renameNoReplace(path, destination)) return;
    // Only a taken name is worth another try; any other error ends the loop.
    for (int n = 2; errno == EEXIST && n < 100000; ++n)
        if (Files::renameNoReplace(path, destination + u'.' + QString::number(n))) return;
}

int quarantineCount(const QString& root) {
    int n = 0;
    TreeWalk::walk(quarantineDir(root), [&](const QString&, TreeWalk::Kind kind) {
        if (kind != TreeWalk::Kind::folder) ++n;
    });
    return n;
}

int dropExported(const QString& root, const QList<Exporter::Row>& rows) {
    const QString qroot = quarantineDir(root);
    QStringList files;
    int left = 0;
    // Links and other special entries are counted as left but never opened or deleted, so one of
    // them is enough to keep the folder.
    TreeWalk::walk(qroot, [&](const QString& rel, TreeWalk::Kind kind) {
        if (kind == TreeWalk::Kind::file)
            files.append(rel);
        else if (kind != TreeWalk::Kind::folder)
            ++left;
    });
    // Grouping by Message-ID limits the hashing to rows that could match; rows without an ID share
    // the empty key. The pointers stay valid because `rows` outlives the map.
    QHash<QString, QList<const Exporter::Row*>> byId;
    if (!files.isEmpty())
        for (const Exporter::Row& row : rows)
            byId[row.messageID].append(&row);
    for (const QString& rel : std::as_const(files)) {
        const QString path = qroot + rel;
        const Exporter::Inspection aside = Exporter::inspectDetail(path);
        const std::optional<QString> hash = normHash(path);
        bool exported = false;
        for (const Exporter::Row* row : byId.value(aside.messageID)) {
            // Without an ID the size must agree first, which also spares hashing staged files of
            // another length: 2048 bytes against 2050 is skipped.
            if (!hash || (aside.messageID.isEmpty() && row->bytes != aside.bytes)) continue;
            // `hash` is known to be set here, so a staged file that gives no hash cannot compare
            // equal.
            if ((exported = normHash(root + row->path) == hash)) break;
        }
        // A file is unlinked only after a match, and one that cannot be unlinked still counts as
        // left, which keeps the folder from being removed below.
        if (!exported || ::unlink(QFile::encodeName(path).constData()) != 0) ++left;
    }
    if (left == 0) Exporter::removeStagingCopy(qroot);
    return left;
}

} // namespace Reconcile
